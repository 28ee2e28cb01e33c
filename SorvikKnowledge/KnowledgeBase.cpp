/*
 * Builds an index of the usable entries of a pack and answers which of them speak about a
 * location. The constructor compiles each pattern once, and matches() then walks the whole index:
 * an entry is tried on the location itself first and, if it applies to descendants, on the folders
 * above. The results are sorted with the best first, an order that callers may rely on to pick the
 * leading entry.
 */
#include "SorvikKnowledge/KnowledgeBase.hpp"

#include <algorithm>
#include <unordered_set>

namespace sorvik {

namespace {

// Both conditions must hold: an entry in another status stays out even without issues, and a
// verified one stays out when its identifier is excluded.
bool isIndexable(const KnowledgeEntry& entry, const std::unordered_set<Uuid>& excluded) {
    const auto status = entry.status();
    return (status == KnowledgeStatus::verified || status == KnowledgeStatus::disputed) &&
           !excluded.contains(entry.id());
}

// Empty parts are dropped, so "/Users//a/" gives "Users" and "a". The parts are views into `path`
// and must not outlive it.
std::vector<std::string_view> pathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return parts;
}

// Rebuilds the folder from the first `count` parts; a count beyond the parts is cut to them, and
// zero gives "/".
std::string ancestorPath(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string path = "/";
    for (std::size_t i = 0; i < std::min(count, parts.size()); ++i) {
        if (i > 0)
            path.push_back('/');
        path.append(parts[i]);
    }
    return path;
}

// The length of the nearest prefix the pattern names, trying at most the allowed ancestors.
std::optional<std::size_t> matchingAncestor(const PathPattern& pattern,
                                            std::span<const std::string> components,
                                            std::optional<std::int64_t> home) {
    const std::size_t count = components.size();
    // With 20 components the lowest length is 8, so lengths 19 down to 8 are tried, which is
    // twelve folders. It is never below 1, so the unsigned loop counter cannot wrap past zero.
    const std::size_t lowest = count > KnowledgeBase::maximumAncestorDepth
                                   ? std::max<std::size_t>(1, count - KnowledgeBase::maximumAncestorDepth)
                                   : 1;
    // Starts at the parent, so the nearest matching folder wins. At least one component is
    // required, or `count - 1` would wrap; matches() asks for two.
    for (std::size_t length = count - 1; length >= lowest; --length) {
        // The home folder itself is still tried, as only shorter prefixes end the search.
        if (home && static_cast<std::int64_t>(length) < *home)
            return std::nullopt;
        if (pattern.matches(components.first(length), home))
            return length;
    }
    return std::nullopt;
}

bool ranksBefore(const KnowledgeBase::PatternMatch& a, const KnowledgeBase::PatternMatch& b) {
    // Whether the match is direct outweighs everything after it: a wildcard that names the
    // location itself goes before an exact name of a folder above.
    if (a.ancestorPath.has_value() != b.ancestorPath.has_value())
        return !a.ancestorPath;
    if (a.specificity != b.specificity)
        return a.specificity > b.specificity;
    const auto tierA = a.entry.effectiveTier();
    const auto tierB = b.entry.effectiveTier();
    // The tier with the lower rank goes first; confidence decides only between equal tiers.
    if (tierA != tierB)
        return rank(tierA) < rank(tierB);
    return a.entry.confidence() > b.entry.confidence();
}

} // namespace

std::int64_t KnowledgeBase::Indexed::specificity() const {
    const auto& segments = pattern.segments();
    const auto literals =
        std::count_if(segments.begin(), segments.end(), [](const PathPattern::Segment& segment) {
            return segment.kind == PathPattern::Segment::Kind::literal;
        });
    // Two literal segments and one wildcard give 3 + 2 = 5.
    return static_cast<std::int64_t>(segments.size()) + literals;
}

KnowledgeBase::KnowledgeBase(KnowledgePack pack, KnowledgePackOrigin origin,
                             std::vector<KnowledgeValidationIssue> issues)
    : pack_(std::move(pack)), origin_(origin), issues_(std::move(issues)) {
    // Only error-level issues that carry an entry identifier exclude something; the others are
    // merely kept in issues_. Entries left out of the index remain in the pack.
    std::unordered_set<Uuid> excluded;
    for (const auto& issue : issues_)
        if (issue.severity == KnowledgeValidationIssue::Severity::error && issue.entryID)
            excluded.insert(*issue.entryID);
    for (const auto& entry : pack_.entries)
        if (isIndexable(entry, excluded))
            index_.push_back({entry, PathPattern(entry.pattern())});
}

const KnowledgeBase& KnowledgeBase::empty() {
    // Made on the first call, which the language guarantees to happen once even with several
    // threads, and valid until the program ends.
    static const KnowledgeBase base(KnowledgePack::empty(), KnowledgePackOrigin::none, {});
    return base;
}

std::vector<KnowledgeBase::PatternMatch>
KnowledgeBase::matches(std::span<const std::string> components,
                       std::optional<std::int64_t> homeComponentCount, std::string_view path) const {
    std::vector<PatternMatch> found;
    if (index_.empty() || components.empty())
        return found;
    // Split from `path` and not taken from `components`, which are lower-cased; the two must line
    // up part by part for the ancestor path to be right.
    const auto parts = pathParts(path);
    for (const auto& indexed : index_) {
        if (indexed.pattern.matches(components, homeComponentCount)) {
            found.push_back({indexed.entry, std::nullopt, indexed.specificity()});
            // A direct match ends the work on this entry, so an entry appears at most once in the
            // result.
            continue;
        }
        // A location with a single component has no folder above it to try.
        if (components.size() < 2 || !indexed.entry.appliesToDescendants())
            continue;
        if (const auto length = matchingAncestor(indexed.pattern, components, homeComponentCount))
            found.push_back({indexed.entry, ancestorPath(parts, *length), indexed.specificity()});
    }
    // Has to be stable, since ranksBefore treats matches as equal when only their place in the
    // pack differs.
    std::stable_sort(found.begin(), found.end(), ranksBefore);
    return found;
}

std::vector<KnowledgeBase::PatternMatch>
KnowledgeBase::matchesLocation(const ClassificationLocation& location) const {
    return matches(location.components, location.homeComponentCount, location.path);
}

std::optional<KnowledgeEntry> KnowledgeBase::entry(const Uuid& id) const {
    // Searches the index and not the pack, one entry after another.
    const auto found = std::find_if(index_.begin(), index_.end(),
                                    [&](const Indexed& indexed) { return indexed.entry.id() == id; });
    if (found == index_.end())
        return std::nullopt;
    return found->entry;
}

} // namespace sorvik
