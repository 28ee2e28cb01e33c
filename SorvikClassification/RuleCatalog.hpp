// The rules in one fixed order, indexed so that classifying one item tests only the rules found by
// its name, by its extension and the generic ones. A rule's 1-based position is the rule index that
// every scanned node stores. Rules are placed in two sets, each ordered by priority descending, then
// identifier: the appended set after the first, so that adding rules never moves the stored ones.
// Matching tries every rule by priority, then identifier, whichever set holds it.
#pragma once

#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikClassification/ClassificationLocation.hpp"
#include "SorvikClassification/ClassificationRule.hpp"
#include "SorvikClassification/KeyPrefilter.hpp"
#include "SorvikCore/ProjectMarkers.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvik {

class RuleCatalog {
public:
    // Zero-based positions in `rules`, in matching order (ascending when nothing is appended).
    using Positions = std::vector<std::uint16_t>;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    using PositionsByText = std::unordered_map<std::string, Positions, TextHash, std::equal_to<>>;

    // The generic rules that can match some direct child of one particular folder.
    struct ChildRuleFilter {
        Positions generic;
        bool operator==(const ChildRuleFilter&) const = default;
    };

    // A rule with its rule index (position + 1).
    struct IndexedRule {
        std::uint16_t index;
        const ClassificationRule* rule;
    };

    // The version recorded with every scan session: stored rule indexes mean the same rules only
    // under the same version.
    static constexpr std::int64_t version = 3;

    // Rules in any order, with distinct identifiers across both sets and at most 65,535 of them;
    // fails with std::invalid_argument otherwise.
    explicit RuleCatalog(std::vector<ClassificationRule> rules,
                         std::vector<ClassificationRule> appended = {});

    // The catalogue of the built-in rules followed by the Linux rules, built once on first use.
    static const RuleCatalog& builtIn();

    // The first top-level rule in matching order that matches; `filter` narrows the generic rules
    // to those that can reach a child of the item's folder. Allocates nothing.
    std::optional<IndexedRule> firstMatchingRule(const ClassificationContext& context,
                                                 const ChildRuleFilter* filter = nullptr) const;

    // The first refinement of the root that matches. Allocates nothing.
    std::optional<IndexedRule> refinement(const ClassificationContext& context, std::string_view root) const;

    // refinement(context, rootIdentifier(rule)) for the rule at index - 1, none for no such rule;
    // the lookups by text were done when the catalogue was built, since this runs for every item
    // inside a subtree rule.
    std::optional<IndexedRule> refinementUnderRootOf(const ClassificationContext& context,
                                                     std::uint16_t index) const;

    // The rule at index - 1; none for 0 or beyond the last rule.
    const ClassificationRule* rule(std::uint16_t index) const;
    const ClassificationRule* ruleWithIdentifier(std::string_view id) const;
    std::optional<std::uint16_t> compactIndex(std::string_view id) const;

    // The identifier at the top of the rule's chain of refinements, followed through rules of this
    // catalogue for at most 16 steps; its own identifier when it refines nothing.
    std::string_view rootIdentifier(const ClassificationRule& rule) const;

    // The union of every rule's own markers: a folder is classified again with its own markers
    // known only when they share a bit with this.
    ProjectMarkers ownMarkerBits() const { return ownMarkerBits_; }

    ChildRuleFilter childRuleFilter(const ClassificationLocation& folder) const;
    // The same filter, made anew in `filter`'s own storage: a scan keeps one for every folder.
    void childRuleFilter(const ClassificationLocation& folder, ChildRuleFilter& filter) const;

    // The catalogue as a Markdown table for review, one line per rule, no trailing line feed.
    std::string markdownTable() const;

    const std::vector<ClassificationRule>& rules() const { return rules_; }
    const std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>>& positionByID() const {
        return positionByID_;
    }
    // Rules whose every pattern ends in a literal name, by that lower-case name.
    const PositionsByText& topLevelByName() const { return topLevelByName_; }
    // Rules not indexed by name that require one of a set of extensions, by extension.
    const PositionsByText& topLevelByExtension() const { return topLevelByExtension_; }
    // Top-level rules indexed neither by name nor by extension.
    const Positions& topLevelGeneric() const { return topLevelGeneric_; }
    // Refinements by the identifier at the root of their chain.
    const PositionsByText& refinementsByRoot() const { return refinementsByRoot_; }

private:
    std::optional<std::size_t> position(std::string_view id) const;
    // Whether the rule at position `a` is tried before the one at `b`.
    bool triedBefore(std::uint16_t a, std::uint16_t b) const { return rank_[a] < rank_[b]; }
    std::optional<IndexedRule> firstMatching(const ClassificationContext& context,
                                             std::span<const std::uint16_t> positions) const;
    std::string_view builderRoot(const ClassificationRule& refinement) const;
    void index(std::uint16_t position);

    // The literal first segments of a generic rule's patterns by anchor: a folder whose first
    // component below that anchor is none of them has no child the rule can match.
    struct FirstSegments {
        bool unrestricted = false; // some pattern begins otherwise, or the rule has none
        std::vector<std::string> home;
        std::vector<std::string> root;

        explicit FirstSegments(const RuleMatch& match);
        bool admitChildOf(const ClassificationLocation& folder) const;
    };

    std::vector<ClassificationRule> rules_;
    // By position: the place in matching order.
    std::vector<std::uint16_t> rank_;
    std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>> positionByID_;
    PositionsByText topLevelByName_;
    KeyPrefilter namePrefilter_; // of topLevelByName_'s keys
    PositionsByText topLevelByExtension_;
    KeyPrefilter extensionPrefilter_; // of topLevelByExtension_'s keys
    Positions topLevelGeneric_;
    std::vector<FirstSegments> genericFirstSegments_; // by place in topLevelGeneric_
    PositionsByText refinementsByRoot_;
    // By position: the refinements under the root of that rule's chain.
    std::vector<Positions> refinementsUnderRoot_;
    ProjectMarkers ownMarkerBits_;
};

} // namespace sorvik
