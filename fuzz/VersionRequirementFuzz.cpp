// Version texts and version patterns of knowledge entries: the first line is a version, the second
// a pattern. Parsing never fails, and comparison is antisymmetric.
#include "SorvikCore/VersionRequirement.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    const auto input = fuzz::text(data, size);
    const auto newline = input.find('\n');
    const auto version = input.substr(0, newline);
    const auto pattern = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    const auto a = VersionRequirement::parseComponents(version);
    const auto b = VersionRequirement::parseComponents(pattern);
    fuzz::require(a.size() <= 4 && b.size() <= 4, "at most four components");
    fuzz::require(VersionRequirement::compare(a, b) == -VersionRequirement::compare(b, a),
                  "comparison is antisymmetric");
    VersionRequirement::versionMatchesPattern(version, pattern);
    VersionRequirement::versionListMatches(std::string(version), {std::string(pattern), "*"});
    return 0;
}
