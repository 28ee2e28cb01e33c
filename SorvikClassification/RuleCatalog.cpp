/*
 * Orders classification rules, indexes them and finds the first that matches an item. Construction
 * fixes each rule's position, computes the matching order, and files top-level rules by last name,
 * by extension or in a generic list, with refinements filed under their root rule. A lookup merges
 * the three top-level lists in matching order and tests each candidate in full; refinements are
 * searched separately afterwards by root. Rules are known outside by a compact index, which is the
 * position plus one, with 0 standing for no rule. A folder's child filter can shorten the generic
 * list for its children.
 */
#include "SorvikClassification/RuleCatalog.hpp"

#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>

namespace sorvik {

namespace {

// Chains of refinements are followed this far at most, so a cycle cannot hang a lookup.
constexpr int maximumRefinementSteps = 16;
// The last allowed position is 65534, so its compact index, 65535, still fits in 16 bits.
constexpr std::size_t maximumRules = std::numeric_limits<std::uint16_t>::max();

// The span borrows the index's own vector, so it must not be kept across a change to that index;
// an unknown key gives an empty span.
std::span<const std::uint16_t> positionsUnder(const RuleCatalog::PositionsByText& index,
                                              std::string_view key) {
    const auto found = index.find(key);
    return found == index.end() ? std::span<const std::uint16_t>{}
                                : std::span<const std::uint16_t>(found->second);
}

// The distinct literal names that end every pattern, or none when some pattern ends otherwise.
std::vector<std::string> lastLiterals(const std::vector<PathPattern>& patterns) {
    std::vector<std::string> names;
    for (const auto& pattern : patterns) {
        const auto& segments = pattern.segments();
        if (segments.empty() || segments.back().kind != PathPattern::Segment::Kind::literal)
            return {};
        // Two patterns that end in the same name must not list the rule twice under it.
        if (std::find(names.begin(), names.end(), segments.back().text) == names.end())
            names.push_back(segments.back().text);
    }
    return names;
}

// Matching order: priority descending, then identifier.
bool precedes(const ClassificationRule& a, const ClassificationRule& b) {
    // Identifiers are unique within a catalogue, so the tie-break leaves no two rules equal and
    // the order is the same on each run.
    return a.priority() != b.priority() ? a.priority() > b.priority() : a.id() < b.id();
}

std::string escapedCell(std::string_view cell) {
    std::string out;
    for (const char c : cell) {
        // A bare "|" would end the Markdown table cell.
        if (c == '|')
            out += '\\';
        out += c;
    }
    return out;
}

std::string matchCell(const ClassificationRule& rule) {
    const auto& match = rule.match();
    std::vector<std::string> parts;
    for (const auto& pattern : match.paths)
        parts.push_back("`" + pattern.source() + "`");
    if (!match.extensions.empty()) {
        std::vector<std::string> extensions;
        for (const auto& extension : match.extensions) // a std::set, already ascending
            extensions.push_back("." + extension);
        parts.push_back("ext: " + text::joined(extensions, " "));
    }
    if (!match.parentMarkers.isEmpty())
        parts.push_back("parent has " + text::joined(match.parentMarkers.displayNames(), " / "));
    if (!match.ownMarkers.isEmpty())
        parts.push_back("contains " + text::joined(match.ownMarkers.displayNames(), " / "));
    if (match.minimumSize > 0)
        parts.push_back("≥ " + ByteFormatting::format(match.minimumSize));
    if (rule.refines())
        parts.push_back("inside `" + *rule.refines() + "`");
    return text::joined(parts, "<br>");
}

std::string tableLine(const std::vector<std::string>& cells) {
    std::vector<std::string> escaped;
    // Cells are escaped before joining, so that the separators themselves stay intact.
    for (const auto& cell : cells)
        escaped.push_back(escapedCell(cell));
    return "| " + text::joined(escaped, " | ") + " |";
}

} // namespace

// Sorts the two groups apart and puts the appended one last, so appended rules never shift the
// positions of the first group. Matching still mixes both: with A at priority 10, B at 5 and an
// appended C at 7, the positions are A 0, B 1, C 2, but the matching order is A, C, B.
RuleCatalog::RuleCatalog(std::vector<ClassificationRule> rules, std::vector<ClassificationRule> appended)
    : rules_(std::move(rules)) {
    // Checked before any position is narrowed to 16 bits.
    if (rules_.size() + appended.size() > maximumRules)
        throw std::invalid_argument("a rule catalogue holds at most 65535 rules");
    std::sort(rules_.begin(), rules_.end(), precedes);
    std::sort(appended.begin(), appended.end(), precedes);
    rules_.insert(rules_.end(), std::make_move_iterator(appended.begin()),
                  std::make_move_iterator(appended.end()));
    // Must be complete before the indexing below, because builderRoot looks up parents by
    // identifier.
    for (std::size_t position = 0; position < rules_.size(); ++position)
        if (!positionByID_.emplace(rules_[position].id(), static_cast<std::uint16_t>(position)).second)
            throw std::invalid_argument("the rule identifier \"" + rules_[position].id() + "\" is repeated");

    Positions order(rules_.size());
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::uint16_t a, std::uint16_t b) { return precedes(rules_[a], rules_[b]); });
    rank_.resize(rules_.size());
    // The inverse of `order`: for A, B, C above, order is 0, 2, 1 and B at position 1 gets rank 2.
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        rank_[order[rank]] = static_cast<std::uint16_t>(rank);
    // Visited in matching order, so that every list of every index is in matching order.
    for (const auto position : order)
        index(position);
    // Runs parallel to rules_, so a compact index leads straight to the refinements of that rule's
    // root without walking the chain. It needs refinementsByRoot_ filled first.
    refinementsUnderRoot_.reserve(rules_.size());
    for (const auto& rule : rules_) {
        const auto under = positionsUnder(refinementsByRoot_, rootIdentifier(rule));
        refinementsUnderRoot_.emplace_back(under.begin(), under.end());
    }
}

// Files a rule in exactly one family. The indexes only narrow the choice, and the full match is
// still tested for each candidate.
void RuleCatalog::index(std::uint16_t position) {
    const auto& rule = rules_[position];
    // Gathered before the early return, so the markers of refinements are included.
    ownMarkerBits_ |= rule.match().ownMarkers;
    if (rule.refines()) {
        // Refinements stay out of the top-level lists, so firstMatchingRule cannot return one.
        refinementsByRoot_[std::string(builderRoot(rule))].push_back(position);
        return;
    }
    // Names are preferred to extensions: a rule with both is found by its name alone, and its
    // extension condition is left to the full match.
    if (const auto names = lastLiterals(rule.match().paths); !names.empty()) {
        for (const auto& name : names) {
            topLevelByName_[name].push_back(position);
            namePrefilter_.add(name);
        }
    } else if (!rule.match().extensions.empty()) {
        for (const auto& extension : rule.match().extensions) {
            topLevelByExtension_[extension].push_back(position);
            extensionPrefilter_.add(extension);
        }
    } else {
        topLevelGeneric_.push_back(position);
        // Entry i here describes entry i of topLevelGeneric_; the two must always grow together.
        genericFirstSegments_.emplace_back(rule.match());
    }
}

// Collects the first components under which a rule's patterns can match, apart for each anchor. A
// rule without patterns puts no limit on the place.
RuleCatalog::FirstSegments::FirstSegments(const RuleMatch& match) : unrestricted(match.paths.empty()) {
    for (const auto& pattern : match.paths) {
        const auto& segments = pattern.segments();
        // A pattern of no segment matches its anchor alone, never a child.
        if (segments.empty())
            continue;
        // A first segment that is a glob gives no fixed name to compare. The texts gathered so far
        // no longer matter, since admitChildOf reads the flag first.
        if (segments.front().kind != PathPattern::Segment::Kind::literal) {
            unrestricted = true;
            return;
        }
        (pattern.anchor() == PathPattern::Anchor::home ? home : root).push_back(segments.front().text);
    }
}

// A literal first segment accepts only that component, or the child itself when the folder is the
// anchor.
bool RuleCatalog::FirstSegments::admitChildOf(const ClassificationLocation& folder) const {
    if (unrestricted)
        return true;
    const auto holds = [](const std::vector<std::string>& texts, std::span<const std::string> components) {
        return !texts.empty() && (components.empty() ||
                                  std::find(texts.begin(), texts.end(), components.front()) != texts.end());
    };
    if (holds(root, folder.components))
        return true;
    // Home patterns match nothing outside the home, as PathPattern reads the count.
    const auto count = folder.homeComponentCount;
    if (!count || *count < 0 || static_cast<std::uint64_t>(*count) > folder.components.size())
        return false;
    // With a count of 2, the folder "/home/u/.cache" is compared by ".cache", its first component
    // below the home.
    return holds(home,
                 std::span<const std::string>(folder.components).subspan(static_cast<std::size_t>(*count)));
}

// The root under which a refinement is indexed; it may name no rule, which leaves the refinement
// unreachable.
std::string_view RuleCatalog::builderRoot(const ClassificationRule& refinement) const {
    // The argument must be a refinement, as its parent is read unchecked. If C refines B and B
    // refines A, the result for C is A.
    std::string_view root = *refinement.refines();
    for (int step = 0; step < maximumRefinementSteps; ++step) {
        const auto* next = ruleWithIdentifier(root);
        if (!next || !next->refines())
            break;
        root = *next->refines();
    }
    return root;
}

const RuleCatalog& RuleCatalog::builtIn() {
    // Built on the first call and shared from then on. The Linux rules go in as the appended
    // group, so they leave the positions of the others unchanged.
    static const RuleCatalog catalog(BuiltInRules::all(), BuiltInRules::linuxRules());
    return catalog;
}

// A filter must have been made for the folder that holds the item, because it leaves out generic
// rules that no child of that folder can match. Name and extension lists are searched in full
// either way.
std::optional<RuleCatalog::IndexedRule> RuleCatalog::firstMatchingRule(const ClassificationContext& context,
                                                                       const ChildRuleFilter* filter) const {
    const auto& components = context.location.components;
    // Most items have a name and an extension that no rule is indexed by.
    std::span<const std::uint16_t> lists[] = {
        components.empty() || !namePrefilter_.mayHold(components.back())
            ? std::span<const std::uint16_t>{}
            : positionsUnder(topLevelByName_, components.back()),
        context.fileExtension.empty() || !extensionPrefilter_.mayHold(context.fileExtension)
            ? std::span<const std::uint16_t>{}
            : positionsUnder(topLevelByExtension_, context.fileExtension),
        filter ? std::span<const std::uint16_t>(filter->generic)
               : std::span<const std::uint16_t>(topLevelGeneric_),
    };
    // Merge the lists, each in matching order, so that candidates are tried once each in that order.
    for (;;) {
        // Points at the list whose head comes earliest in matching order; the loop ends without a
        // match once all three are empty.
        const std::span<const std::uint16_t>* first = nullptr;
        for (const auto& list : lists)
            if (!list.empty() && (!first || triedBefore(list.front(), first->front())))
                first = &list;
        if (!first)
            return std::nullopt;
        // Copied out first, because `first` points at one of the spans that are about to be
        // shortened.
        const auto next = first->front();
        // Each list headed by this position moves on, so every turn shortens at least one and the
        // loop must end.
        for (auto& list : lists)
            if (!list.empty() && list.front() == next)
                list = list.subspan(1);
        // The rule pointer in the result refers into rules_, so the catalogue has to outlive it.
        if (rules_[next].match().matches(context))
            return IndexedRule{static_cast<std::uint16_t>(next + 1), &rules_[next]};
    }
}

std::optional<RuleCatalog::IndexedRule> RuleCatalog::refinement(const ClassificationContext& context,
                                                                std::string_view root) const {
    return firstMatching(context, positionsUnder(refinementsByRoot_, root));
}

std::optional<RuleCatalog::IndexedRule>
RuleCatalog::refinementUnderRootOf(const ClassificationContext& context, std::uint16_t index) const {
    // Index 0, no rule, and indexes past the end yield no refinement instead of reading outside
    // the vector.
    if (index == 0 || index > refinementsUnderRoot_.size())
        return std::nullopt;
    return firstMatching(context, refinementsUnderRoot_[index - 1]);
}

// The first hit is the preferred one only because the callers pass positions already in matching
// order.
std::optional<RuleCatalog::IndexedRule>
RuleCatalog::firstMatching(const ClassificationContext& context,
                           std::span<const std::uint16_t> positions) const {
    for (const auto position : positions)
        if (rules_[position].match().matches(context))
            return IndexedRule{static_cast<std::uint16_t>(position + 1), &rules_[position]};
    return std::nullopt;
}

const ClassificationRule* RuleCatalog::rule(std::uint16_t index) const {
    // Undoes compactIndex: index 1 is rules_[0], and 0 or an index past the end gives null.
    return index == 0 || index > rules_.size() ? nullptr : &rules_[index - 1];
}

std::optional<std::size_t> RuleCatalog::position(std::string_view id) const {
    const auto found = positionByID_.find(id);
    return found == positionByID_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

const ClassificationRule* RuleCatalog::ruleWithIdentifier(std::string_view id) const {
    const auto found = position(id);
    return found ? &rules_[*found] : nullptr;
}

std::optional<std::uint16_t> RuleCatalog::compactIndex(std::string_view id) const {
    const auto found = position(id);
    // An unknown identifier gives no value, not 0.
    return found ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*found + 1)) : std::nullopt;
}

// Climbs to the topmost rule that exists. Unlike builderRoot, it stops at the last known rule when
// a parent is missing, so its result always names a rule in hand.
std::string_view RuleCatalog::rootIdentifier(const ClassificationRule& rule) const {
    const auto* current = &rule;
    for (int step = 0; step < maximumRefinementSteps && current->refines(); ++step) {
        const auto* next = ruleWithIdentifier(*current->refines());
        if (!next)
            break;
        current = next;
    }
    return current->id();
}

RuleCatalog::ChildRuleFilter RuleCatalog::childRuleFilter(const ClassificationLocation& folder) const {
    ChildRuleFilter filter;
    childRuleFilter(folder, filter);
    return filter;
}

void RuleCatalog::childRuleFilter(const ClassificationLocation& folder, ChildRuleFilter& filter) const {
    // Clearing keeps the vector's capacity, so a caller that reuses one filter over many folders
    // avoids repeated allocation.
    filter.generic.clear();
    for (std::size_t i = 0; i < topLevelGeneric_.size(); ++i) {
        const auto position = topLevelGeneric_[i];
        // The comparison of first components comes first to spare most walks over patterns. Kept
        // positions stay in matching order, which the merge in firstMatchingRule relies on.
        if (genericFirstSegments_[i].admitChildOf(folder) &&
            rules_[position].match().canMatchChild(folder.components, folder.homeComponentCount))
            filter.generic.push_back(position);
    }
}

std::string RuleCatalog::markdownTable() const {
    std::vector<std::string> lines{
        "| Identifier | Priority | Matches | Category | Safety | Confidence | Action | Scope |",
        "| --- | --- | --- | --- | --- | --- | --- | --- |",
    };
    // Follows positions, not matching order, so appended rules come last whatever their priority.
    // The percentage drops its fraction: 0.875 is shown as 87%.
    for (const auto& rule : rules_)
        lines.push_back(tableLine({
            "`" + rule.id() + "`",
            std::to_string(rule.priority()),
            matchCell(rule),
            text::joined(rule.categoryPath(), " › "),
            title(rule.safety()),
            std::to_string(static_cast<std::int64_t>(rule.confidence() * 100)) + "%",
            title(rule.action()),
            std::string(name(rule.scope())),
        }));
    return text::joined(lines, "\n");
}

} // namespace sorvik
