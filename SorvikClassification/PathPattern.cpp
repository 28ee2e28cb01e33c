#include "SorvikClassification/PathPattern.hpp"

#include "SorvikCore/HashCombine.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>

namespace sorvik {

namespace {

bool isGlobstar(const PathPattern::Segment& segment) {
    return segment.kind == PathPattern::Segment::Kind::globstar;
}

} // namespace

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
        rest = text.starts_with('/') ? text.substr(1) : text;
    }
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto piece = rest.substr(0, slash);
        if (!piece.empty())
            segments_.push_back(Segment::parse(piece));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
}

bool PathPattern::matches(std::span<const std::string> components,
                          std::optional<std::int64_t> homeComponentCount) const {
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
    if (!homeComponentCount || *homeComponentCount < 0 ||
        static_cast<std::uint64_t>(*homeComponentCount) > components.size())
        return false;
    return matchSegments(segments_, components.subspan(static_cast<std::size_t>(*homeComponentCount)), child);
}

bool PathPattern::matchSegments(std::span<const Segment> segments, std::span<const std::string> components,
                                bool child) {
    while (!segments.empty()) {
        const auto& segment = segments.front();
        segments = segments.subspan(1);
        if (segment.kind == Segment::Kind::globstar) {
            if (segments.empty())
                return true;
            // Without a further globstar every remaining segment takes exactly one component, so
            // only one absorption can lead to a match.
            if (std::none_of(segments.begin(), segments.end(), isGlobstar)) {
                const auto available = components.size() + (child ? 1 : 0);
                return available >= segments.size() &&
                       matchSegments(segments, components.subspan(available - segments.size()), child);
            }
            // The shortest absorption that leads to a match is found first.
            for (std::size_t taken = 0; taken <= components.size(); ++taken)
                if (matchSegments(segments, components.subspan(taken), child))
                    return true;
            return child && matchSegments(segments, {}, false);
        }
        if (!components.empty()) {
            if (!segment.accepts(components.front()))
                return false;
            components = components.subspan(1);
        } else if (child) {
            child = false; // the placeholder satisfies any single segment
        } else {
            return false;
        }
    }
    return components.empty() && !child;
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
    sorvik::hashCombine(seed, pattern.source());
    return seed;
}
