// The 84 built-in rules in seven groups, the Linux rules that follow them in the catalogue, and the
// factory that compiles their patterns and looks up their texts. Each list is built once, on first
// use, and shared read-only afterwards; the texts are in the language in effect at that moment.
#pragma once

#include "SorvikClassification/ClassificationRule.hpp"
#include "SorvikClassification/LinuxPlaces.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik::BuiltInRules {

// A rule as the groups define it: pattern texts instead of compiled patterns and English texts
// that name the keys of their translations. Fields left out take the value an unlisted field has.
struct Definition {
    std::string id{}; // also the stem of the rule's text keys
    std::int64_t priority = 0;
    std::vector<std::string> paths{};
    KindFilter kinds = KindFilter::anyItem;
    RuleMatch::Extensions extensions{};
    ProjectMarkers parentMarkers{};
    ProjectMarkers ownMarkers{};
    std::int64_t minimumSize = 0;
    std::vector<std::string> excluding{};
    FileCategory category = FileCategory::unknown;
    std::vector<std::string> categoryPath{}; // English components; none gives the category's name
    SafetyLevel safety = SafetyLevel::unknown;
    double confidence = 0;
    RecommendedAction action = RecommendedAction::review;
    OriginHint origin{};
    RuleScope scope = RuleScope::subtree;
    bool reproducible = false;
    bool packageManaged = false;
    std::optional<std::int64_t> safeWhenUnmodifiedForDays{};
    std::int64_t activeWithinDays = 2;
    std::vector<std::string> ownerBundleIdentifiers{};
    std::optional<std::string> refines{};
    bool isFallback = false;
    bool prefersChildrenAsCandidates = false;
    std::vector<std::string> evidence{}; // English lines
    std::string explanation{};           // English template
};

// Looks up each category-path component under "rulePath.<component>", the explanation under
// "rule.<id>.explanation" and evidence line n under "rule.<id>.evidence.<n>", the English text being
// the default, then builds the rule (which forces the action by the safety level).
ClassificationRule make(const Definition& definition);

const std::vector<ClassificationRule>& libraryRules();
const std::vector<ClassificationRule>& cacheRules();
const std::vector<ClassificationRule>& logAndTemporaryRules();
const std::vector<ClassificationRule>& developerRules();
const std::vector<ClassificationRule>& virtualMachineRules();
const std::vector<ClassificationRule>& downloadRules();
const std::vector<ClassificationRule>& userDataRules();

// The seven groups joined in the order above.
const std::vector<ClassificationRule>& all();

// The rules of a Linux home whose folders lie where `places` says; a fixed list of identifiers,
// whatever the places.
std::vector<ClassificationRule> linuxRules(const LinuxPlaces& places);
// linuxRules of the real home folder under the process's environment.
const std::vector<ClassificationRule>& linuxRules();

} // namespace sorvik::BuiltInRules
