/*
 * Compiles a glob text into an anchor and a list of lower-case segments, then matches them against
 * the components of a path. Both public queries go through matchesFrom, which strips the home
 * components for a home pattern, and end in matchSegments. Asking about a child appends a
 * placeholder component that every segment accepts, so one walk serves both questions. Components
 * must arrive lower-cased, since nothing is lowered during matching.
 */
#include "SorvikClassification/PathPattern.hpp"

#include "SorvikCore/HashCombine.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <limits>

namespace sorvik {

namespace {

bool isGlobstar(const PathPattern::Segment& segment) {
    return segment.kind == PathPattern::Segment::Kind::globstar;
}

} // namespace

// "*.log" becomes the suffix ".log" and "tmp*" the prefix "tmp"; "a*b" and "*a*" fit neither form
// and stay literals.
PathPattern::Segment PathPattern::Segment::parse(std::string_view piece) {
    const auto lower = text::lowercased(piece);
    const std::string_view view = lower;
    if (view == "**")
        return {Kind::globstar, {}};
    if (view == "*")
        return {Kind::wildcard, {}};
    const bool longEnough = text::graphemeCount(view) >= 2;
    if (longEnough && view.starts_with('*') && view.substr(1).find('*') == std::string_view::npos)
        return {Kind::suffix, std::string(view.substr(1))};
    if (longEnough && view.ends_with('*') &&
        view.substr(0, view.size() - 1).find('*') == std::string_view::npos)
        return {Kind::prefix, std::string(view.substr(0, view.size() - 1))};
    return {Kind::literal, lower};
}

// The fixed part may be the whole component: the suffix ".log" accepts a file named just ".log".
bool PathPattern::Segment::accepts(std::string_view component) const {
    if (component == childPlaceholder)
        return true;
    switch (kind) {
    case Kind::literal:
        return component == text;
    case Kind::prefix:
        return component.starts_with(text);
    case Kind::suffix:
        return component.ends_with(text);
    case Kind::wildcard:
        return true;
    case Kind::globstar:
        // The walk consumes a globstar before it would ask this, so a run of components is never
        // judged here.
        break;
    }
    return false;
}

PathPattern::PathPattern(std::string_view text) : source_(text) {
    std::string_view rest;
    if (text.starts_with("~/")) {
        anchor_ = Anchor::home;
        rest = text.substr(2);
    } else if (text == "~") {
        anchor_ = Anchor::home;
    } else {
        anchor_ = Anchor::root;
        // "tmp/x" and "/tmp/x" give the same segments, yet the patterns compare unequal because
        // source_ keeps the text as given.
        rest = text.starts_with('/') ? text.substr(1) : text;
    }
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto piece = rest.substr(0, slash);
        // Empty pieces are skipped, so doubled and trailing slashes have no effect: "/a//b/" gives
        // "a" and "b".
        if (!piece.empty())
            segments_.push_back(Segment::parse(piece));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
}

bool PathPattern::matches(std::span<const std::string> components,
                          std::optional<std::int64_t> homeComponentCount) const {
    // A pattern that ends in a segment other than "**" can only match where that segment takes the
    // last component: most items fail this one comparison and skip the walk.
    if (!segments_.empty() && !isGlobstar(segments_.back()) &&
        (components.empty() || !segments_.back().accepts(components.back())))
        return false;
    return matchesFrom(components, homeComponentCount, false);
}

bool PathPattern::canMatchChild(std::span<const std::string> components,
                                std::optional<std::int64_t> homeComponentCount) const {
    return matchesFrom(components, homeComponentCount, true);
}

bool PathPattern::matchesFrom(std::span<const std::string> components,
                              std::optional<std::int64_t> homeComponentCount, bool child) const {
    if (anchor_ == Anchor::root)
        return matchSegments(segments_, components, child);
    // Negative counts are refused before the unsigned cast, and counts beyond the path before
    // subspan, which requires an offset within the span.
    if (!homeComponentCount || *homeComponentCount < 0 ||
        static_cast<std::uint64_t>(*homeComponentCount) > components.size())
        return false;
    // With the home "/home/u" the count is 2, so "/home/u/.cache/pip" is matched as ".cache",
    // "pip".
    return matchSegments(segments_, components.subspan(static_cast<std::size_t>(*homeComponentCount)), child);
}

bool PathPattern::matchSegments(std::span<const Segment> segments, std::span<const std::string> components,
                                bool child) {
    // The components, then the child placeholder when asked for.
    const auto count = components.size() + (child ? 1 : 0);
    const auto component = [&](std::size_t i) {
        return i < components.size() ? std::string_view(components[i]) : childPlaceholder;
    };
    // Greedy, returning only to the last globstar seen: a globstar takes any run of whole
    // components and every other segment exactly one, so whatever an earlier globstar could have
    // taken instead, the later one can absorb. This finds every match the exhaustive search finds,
    // in at most (segments + 1) x (components + 1) steps.
    constexpr auto none = std::numeric_limits<std::size_t>::max();
    std::size_t segment = 0;
    std::size_t index = 0;
    std::size_t lastGlobstar = none;
    std::size_t absorbedUpTo = 0; // the components the last globstar has taken end here
    while (index < count) {
        // A globstar first takes nothing; it grows only when a later segment fails.
        if (segment < segments.size() && isGlobstar(segments[segment])) {
            lastGlobstar = segment++;
            absorbedUpTo = index;
        } else if (segment < segments.size() && segments[segment].accepts(component(index))) {
            ++segment;
            ++index;
        } else if (lastGlobstar != none) {
            segment = lastGlobstar + 1;
            index = ++absorbedUpTo;
        } else {
            return false;
        }
    }
    return std::all_of(segments.begin() + static_cast<std::ptrdiff_t>(segment), segments.end(), isGlobstar);
}

} // namespace sorvik

std::size_t std::hash<sorvik::PathPattern::Segment>::operator()(
    const sorvik::PathPattern::Segment& segment) const noexcept {
    std::size_t seed = 0;
    sorvik::hashCombine(seed, static_cast<int>(segment.kind));
    sorvik::hashCombine(seed, segment.text);
    return seed;
}

std::size_t std::hash<sorvik::PathPattern>::operator()(const sorvik::PathPattern& pattern) const noexcept {
    std::size_t seed = 0;
    sorvik::hashCombine(seed, static_cast<int>(pattern.anchor()));
    for (const auto& segment : pattern.segments())
        sorvik::hashCombine(seed, segment);
    // Equality compares the source text too, so hashing it keeps equal patterns on equal hashes
    // while telling differently written ones apart.
    sorvik::hashCombine(seed, pattern.source());
    return seed;
}
