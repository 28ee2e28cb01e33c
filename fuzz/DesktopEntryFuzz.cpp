// A desktop entry file: any text gives an entry or none, its Exec a command line or none, and a
// command line read is quoted again to the same arguments.
#include "SorvikScanner/DesktopEntry.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>

namespace {

std::string quoted(const std::vector<std::string>& arguments) {
    std::string line;
    for (const auto& argument : arguments) {
        line += line.empty() ? "\"" : " \"";
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    const auto entry = DesktopEntry::parse(fuzz::text(data, size), "fuzz", "/fuzz.desktop");
    if (!entry)
        return 0;
    const auto arguments = entry->arguments();
    const auto program = entry->program();
    if (!arguments) {
        fuzz::require(!program, "a malformed command line names no program");
        return 0;
    }
    if (program)
        fuzz::require(std::find(arguments->begin(), arguments->end(), *program) != arguments->end(),
                      "the program is one of the arguments");
    DesktopEntry again;
    again.exec = quoted(*arguments);
    fuzz::require(again.arguments() == arguments, "arguments quoted again read back unchanged");
    return 0;
}
