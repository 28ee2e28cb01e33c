/*
 * Judges an item from its context by combining three sources: a catalogue rule, the verdict
 * inherited from a folder above, and the path protection policy. A walk down a tree calls
 * childScope once for a folder, compactClassification for its children, and
 * inheritableClassification to decide what each child passes further down. A rule of the item's
 * own wins over an inherited one, and protection can then only raise the safety. Verdicts carry a
 * rule index instead of the rule, so they have meaning only with the catalogue that made them.
 */
#include "SorvikClassification/ClassificationEngine.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cmath>

namespace sorvik {

namespace {

constexpr double secondsPerDay = 86400;

// Empty pieces are dropped, so "/Users/Ann//x/" gives "users", "ann" and "x", and the root gives
// an empty list. The views point into the local lower-cased copy, which is why the pieces are
// stored as strings.
std::vector<std::string> lowercasedComponents(std::string_view path) {
    std::vector<std::string> components;
    const auto lower = text::lowercased(path);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto piece = rest.substr(0, slash);
        if (!piece.empty())
            components.emplace_back(piece);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return components;
}

// The rule's verdict on the item itself.
CompactClassification matched(const RuleCatalog::IndexedRule& match, const ClassificationRule* inherited) {
    const auto& rule = *match.rule;
    ClassificationTraits traits = ClassificationTraits::matchedRule;
    // Without this trait inheritableClassification does not pass the rule on, so a verdict of item
    // scope stops at the item.
    if (rule.scope() != RuleScope::item)
        traits.insert(ClassificationTraits::coversContents);
    if (rule.reproducible())
        traits.insert(ClassificationTraits::reproducible);
    if (rule.isFallback())
        traits.insert(ClassificationTraits::fallback);
    // A container further up keeps its stricter safety over weaker rules inside it.
    auto safety = rule.safety();
    // Both comparisons are strict. A stricter container rule of priority 950 lends its safety to a
    // rule of 800 inside it, but one of 800 would not.
    if (inherited && inherited->scope() == RuleScope::container && inherited->priority() > rule.priority() &&
        inherited->safety() > safety)
        safety = inherited->safety();
    return {match.index, rule.category(), safety, ClassificationEngine::confidencePercent(rule.confidence()),
            traits};
}

// The ancestor's verdict handed down, without the facts that were about the ancestor itself.
CompactClassification handedDown(CompactClassification inherited, const ClassificationRule& rule) {
    // Age and protection are worked out again for the item at hand, so the ancestor's answers must
    // go first. Traits such as reproducible stay.
    auto traits = inherited.traits - ClassificationTraits{ClassificationTraits::matchedRule,
                                                          ClassificationTraits::coversContents,
                                                          ClassificationTraits::protectedPath,
                                                          ClassificationTraits::recentlyActive,
                                                          ClassificationTraits::unmodifiedLongEnough};
    traits.insert(ClassificationTraits::inherited);
    // Confidence is taken from the rule and not from the inherited verdict, so the deduction does
    // not add up with depth: a rule at 0.9 gives 85 percent one level down and also five levels
    // down.
    return {inherited.ruleIndex, rule.category(), rule.safety(),
            ClassificationEngine::confidencePercent(rule.confidence() - 0.05), traits};
}

void addAgeTraits(CompactClassification& result, const ClassificationRule& rule, Date latest, Date now) {
    // Days are fractional and not rounded: 36 hours is 1.5, which is below a limit of 2. A date
    // later than now gives a negative number and so counts as recently active.
    const double days = now.secondsSince(latest) / secondsPerDay;
    if (days < static_cast<double>(rule.activeWithinDays()))
        result.traits.insert(ClassificationTraits::recentlyActive);
    if (const auto threshold = rule.safeWhenUnmodifiedForDays();
        threshold && days >= static_cast<double>(*threshold))
        result.traits.insert(ClassificationTraits::unmodifiedLongEnough);
}

} // namespace

// homeComponents_ is built from homeDirectory_, which therefore has to be declared before it in
// the class, as members are initialised in declaration order.
ClassificationEngine::ClassificationEngine(std::string_view homeDirectory, RuleCatalog catalog,
                                           const std::vector<std::string>& systemRoots)
    : catalog_(std::make_shared<const RuleCatalog>(std::move(catalog))), policy_(homeDirectory, systemRoots),
      homeDirectory_(PathUtilities::normalize(homeDirectory)),
      homeComponents_(lowercasedComponents(homeDirectory_)) {}

ClassificationLocation ClassificationEngine::location(std::string_view path) const {
    return ClassificationLocation(path, homeComponents_);
}

std::uint8_t ClassificationEngine::confidencePercent(double confidence) {
    // Written as a negation so that NaN also ends up as 0, along with zero and negative values.
    if (!(confidence > 0))
        return 0;
    // The cap keeps the result within 100, so it fits the byte. Rounding matters because 0.29 *
    // 100 falls just below 29 in floating point and would be cut to 28.
    return static_cast<std::uint8_t>(std::lround(std::min(1.0, confidence) * 100));
}

ClassificationEngine::ChildScope
ClassificationEngine::childScope(const ClassificationLocation& folder,
                                 const std::optional<CompactClassification>& inherited) const {
    ChildScope scope;
    childScope(folder, inherited, scope);
    return scope;
}

// Fills a scope the caller already has, so one object can be reused from folder to folder.
void ClassificationEngine::childScope(const ClassificationLocation& folder,
                                      const std::optional<CompactClassification>& inherited,
                                      ChildScope& scope) const {
    // Under a subtree rule compactClassification asks for refinements and does not read this
    // filter, so building it would be wasted work. This holds only if the children are judged with
    // the same inherited verdict.
    if (const auto* rule = inherited ? catalog_->rule(inherited->ruleIndex) : nullptr;
        rule && rule->scope() == RuleScope::subtree)
        scope.rules.generic.clear();
    else
        catalog_->childRuleFilter(folder, scope.rules);
    scope.protection = policy_.children(folder.path);
}

// The folder may be null, in which case protection and rules are worked out from the item alone.
// If given, it must be the childScope of the folder that holds the item.
CompactClassification ClassificationEngine::compactClassification(const ClassificationContext& context,
                                                                  const ChildScope* folder, Date now) const {
    const auto& catalog = *catalog_;
    const auto protection = folder ? policy_.judgeChild(folder->protection, context.location.path)
                                   : policy_.judgeNormalized(context.location.path);
    const ClassificationRule* inherited =
        context.inherited ? catalog.rule(context.inherited->ruleIndex) : nullptr;

    // Inside a subtree rule only its refinements can classify an item.
    const auto own = inherited && inherited->scope() == RuleScope::subtree
                         ? catalog.refinementUnderRootOf(context, context.inherited->ruleIndex)
                         : catalog.firstMatchingRule(context, folder ? &folder->rules : nullptr);

    CompactClassification result = CompactClassification::unclassified;
    // The rule whose age limits apply. It stays null when neither an own nor an inherited rule was
    // found, and then no age traits are added.
    const ClassificationRule* judge = nullptr;
    if (own) {
        result = matched(*own, inherited);
        judge = own->rule;
    } else if (inherited) {
        result = handedDown(*context.inherited, *inherited);
        judge = inherited;
    }

    if (protection) {
        // Index 0 means that no rule spoke, so the protected place supplies the category.
        // Otherwise the rule's category and confidence stand.
        if (result.ruleIndex == 0) {
            result.category = protection->category;
            result.confidencePercent = 90;
            result.traits.remove(ClassificationTraits::fallback);
        }
        // Done whether or not a rule matched, and after the rules, so that no rule can bring a
        // protected item below the floor.
        result.safety = atLeast(result.safety, protection->floor);
        result.traits.insert(ClassificationTraits::protectedPath);
    }

    // Uses the item's own dates even when the rule came from an ancestor.
    if (const auto latest = context.latestModification(); judge && latest)
        addAgeTraits(result, *judge, *latest, now);
    return result;
}

std::optional<CompactClassification>
ClassificationEngine::inheritableClassification(CompactClassification own,
                                                std::optional<CompactClassification> inherited) {
    // Inherited verdicts are accepted here because handedDown removes coversContents; without that
    // test the chain would end after one level.
    if (own.ruleIndex != 0 && (own.traits.contains(ClassificationTraits::coversContents) ||
                               own.traits.contains(ClassificationTraits::inherited)))
        return own;
    // Reached by unclassified items and by item-scope matches, so a matched file or folder does
    // not interrupt what its ancestor hands down.
    return inherited;
}

} // namespace sorvik
