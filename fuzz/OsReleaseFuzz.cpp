// The system's os-release file: any bytes parse into one-line names and values, and a version read
// from it always has three numbers.
#include "SorvikCore/OsRelease.hpp"
#include "SorvikKnowledge/SystemVersion.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    const auto input = fuzz::text(data, size);
    for (const auto& [name, value] : OsRelease::parse(input)) {
        fuzz::require(!name.empty() && name.find('\n') == std::string::npos, "a name is one non-empty line");
        fuzz::require(value.find('\n') == std::string::npos, "a value is one line");
    }
    if (const auto version = SystemVersion::fromOsRelease(input))
        fuzz::require(std::count(version->begin(), version->end(), '.') == 2, "three version numbers");
    return 0;
}
