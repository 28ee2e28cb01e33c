// Path patterns, as knowledge packs bring them, against any path: the first line is the pattern,
// the second the path. Matching ends in time whatever the number of globstars, and a location a
// pattern matches is one its parent's child could be.
#include "SorvikClassification/PathPattern.hpp"
#include "SorvikCore/Text.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    const auto input = fuzz::text(data, size);
    const auto newline = input.find('\n');
    const PathPattern pattern(input.substr(0, newline));
    std::vector<std::string> components;
    auto rest = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (const auto piece = rest.substr(0, slash); !piece.empty())
            components.push_back(text::lowercased(piece));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    const std::optional<std::int64_t> home =
        components.size() >= 2 ? std::optional<std::int64_t>(2) : std::nullopt;
    const bool matches = pattern.matches(components, home);
    pattern.canMatchChild(components, home);
    if (matches && components.size() > 2) {
        const std::span<const std::string> parent(components.data(), components.size() - 1);
        fuzz::require(pattern.canMatchChild(parent, home),
                      "a matched location is a possible child of its parent");
    }
    return 0;
}
