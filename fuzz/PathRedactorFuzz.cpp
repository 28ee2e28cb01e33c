// The community search's redactor over any path, for any account: the first line is the account's
// name, the second its comment field from the user database, the rest the path below the home. The
// full name read from the comment has no comma and no spaces around it; the pattern is one of the
// home or of the root, and every removal it reports removed something.
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    auto rest = fuzz::text(data, size);
    const auto line = [&rest] {
        const auto newline = rest.find('\n');
        const auto taken = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
        return taken;
    };
    const auto userName = line();
    const auto fullName = SystemPaths::fullNameOf(line());
    fuzz::require(fullName.find(',') == std::string::npos, "a full name holds no comma");
    fuzz::require(fullName.empty() || (fullName.front() != ' ' && fullName.back() != ' '),
                  "a full name has no spaces around it");

    const std::string home = "/home/ann";
    const PathRedactor redactor(home, {"Atlas"}, userName, fullName);
    const auto result = redactor.redact(home + "/" + std::string(rest));
    fuzz::require(result.genericPattern.starts_with("~/") || result.genericPattern.starts_with("/"),
                  "the pattern starts at the home or the root");
    for (const auto& redaction : result.redactions)
        fuzz::require(redaction.count >= 1, "a removal removed something");
    return 0;
}
