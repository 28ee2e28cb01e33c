// One rule of the catalogue: which items it covers, what the engine reports for them, how careful
// the user must be, and how the verdict treats what lies inside a matched folder.
#pragma once

#include "SorvikClassification/OriginHint.hpp"
#include "SorvikClassification/RuleMatch.hpp"
#include "SorvikClassification/RuleScope.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/RecommendedAction.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class ClassificationRule {
public:
    // Every field of a rule, in declaration order; the constructor derives an absent category path
    // and forces the action by the safety level.
    struct Fields {
        std::string id{};
        std::int64_t priority = 0;
        RuleMatch match{};
        FileCategory category = FileCategory::unknown;
        std::optional<std::vector<std::string>> categoryPath{};
        SafetyLevel safety = SafetyLevel::unknown;
        double confidence = 0;
        std::string explanationTemplate{}; // may hold "{name}", "{origin}" and "{parent}"
        RecommendedAction action = RecommendedAction::review;
        OriginHint origin{};
        RuleScope scope = RuleScope::subtree;
        bool reproducible = false;
        bool packageManaged = false;
        std::optional<std::int64_t> safeWhenUnmodifiedForDays{};
        std::int64_t activeWithinDays = 2;
        std::vector<std::string> ownerBundleIdentifiers{};
        std::vector<std::string> evidence{};
        std::optional<std::string> refines{};
        bool isFallback = false;
        bool prefersChildrenAsCandidates = false;

        // Field by field; a confidence of 0 equals -0.
        bool operator==(const Fields&) const = default;
    };

    explicit ClassificationRule(Fields fields);

    const std::string& id() const { return fields_.id; }
    // Higher priorities are tried first.
    std::int64_t priority() const { return fields_.priority; }
    const RuleMatch& match() const { return fields_.match; }
    FileCategory category() const { return fields_.category; }
    const std::vector<std::string>& categoryPath() const { return *fields_.categoryPath; }
    SafetyLevel safety() const { return fields_.safety; }
    double confidence() const { return fields_.confidence; }
    const std::string& explanationTemplate() const { return fields_.explanationTemplate; }
    RecommendedAction action() const { return fields_.action; }
    const OriginHint& origin() const { return fields_.origin; }
    RuleScope scope() const { return fields_.scope; }
    // Covered items are regenerated automatically by their producer.
    bool reproducible() const { return fields_.reproducible; }
    // Covered items are installed and restored by a package manager.
    bool packageManaged() const { return fields_.packageManaged; }
    std::optional<std::int64_t> safeWhenUnmodifiedForDays() const {
        return fields_.safeWhenUnmodifiedForDays;
    }
    std::int64_t activeWithinDays() const { return fields_.activeWithinDays; }
    const std::vector<std::string>& ownerBundleIdentifiers() const { return fields_.ownerBundleIdentifiers; }
    const std::vector<std::string>& evidence() const { return fields_.evidence; }
    // The identifier of the rule this one refines; a refinement is never tried at top level.
    const std::optional<std::string>& refines() const { return fields_.refines; }
    bool isFallback() const { return fields_.isFallback; }
    bool prefersChildrenAsCandidates() const { return fields_.prefersChildrenAsCandidates; }

    bool operator==(const ClassificationRule&) const = default;

private:
    Fields fields_;
};

} // namespace sorvik

template <> struct std::hash<sorvik::ClassificationRule> {
    std::size_t operator()(const sorvik::ClassificationRule& rule) const noexcept;
};
