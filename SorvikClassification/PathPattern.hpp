// A compiled, case-insensitive glob over the components of a path, anchored at the home folder
// ("~/…") or at the root. Patterns are compiled once; matching walks index ranges of already
// lower-cased components and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class PathPattern {
public:
    enum class Anchor { home, root };

    struct Segment {
        enum class Kind { literal, wildcard, globstar, prefix, suffix };

        Kind kind = Kind::literal;
        std::string text; // lower-case; empty for wildcard and globstar

        // One piece of pattern text between slashes: "**", "*", "*suffix", "prefix*", else a literal
        // (asterisks inside a literal match only themselves).
        static Segment parse(std::string_view piece);

        // Whether one component (not a globstar's run) satisfies the segment; the child
        // placeholder satisfies every segment.
        bool accepts(std::string_view component) const;

        bool operator==(const Segment&) const = default;
    };

    // A component of one NUL character: stands for a direct child of any name.
    static constexpr std::string_view childPlaceholder{"\0", 1};

    // Every text is a valid pattern.
    explicit PathPattern(std::string_view text);

    Anchor anchor() const { return anchor_; }
    const std::vector<Segment>& segments() const { return segments_; }
    const std::string& source() const { return source_; }

    // Whether the pattern matches the whole location. A home pattern never matches without a home
    // component count, that is outside the home folder.
    bool matches(std::span<const std::string> components,
                 std::optional<std::int64_t> homeComponentCount) const;

    // Whether some direct child of the location could match.
    bool canMatchChild(std::span<const std::string> components,
                       std::optional<std::int64_t> homeComponentCount) const;

    // The match of a run of segments against the whole run of components, followed by one child
    // placeholder when `child` is set.
    static bool matchSegments(std::span<const Segment> segments, std::span<const std::string> components,
                              bool child);

    bool operator==(const PathPattern&) const = default;

private:
    bool matchesFrom(std::span<const std::string> components, std::optional<std::int64_t> homeComponentCount,
                     bool child) const;

    Anchor anchor_ = Anchor::root;
    std::vector<Segment> segments_;
    std::string source_;
};

} // namespace sorvik

template <> struct std::hash<sorvik::PathPattern::Segment> {
    std::size_t operator()(const sorvik::PathPattern::Segment& segment) const noexcept;
};

template <> struct std::hash<sorvik::PathPattern> {
    std::size_t operator()(const sorvik::PathPattern& pattern) const noexcept;
};
