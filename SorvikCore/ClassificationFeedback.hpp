// One verdict of the user on an explanation, recorded against the item's generic path pattern so
// that no personal path is kept.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/FeedbackVerdict.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/Uuid.hpp"

#include <optional>
#include <string>

namespace sorvik {

struct ClassificationFeedback {
    Uuid id{};
    Date createdAt{};
    std::string genericPattern{};
    std::string ruleIdentifier{};
    std::optional<Uuid> knowledgeEntryID{};
    FileCategory category = FileCategory::unknown;
    SafetyLevel safetyLevel = SafetyLevel::unknown;
    FeedbackVerdict verdict = FeedbackVerdict::accurate;
    std::optional<std::string> note{};
    std::string appVersion{};

    friend bool operator==(const ClassificationFeedback&, const ClassificationFeedback&) = default;
};

// Strict: only "knowledgeEntryID" and "note" may be missing or null.
void to_json(Json& json, const ClassificationFeedback& feedback);
void from_json(const Json& json, ClassificationFeedback& feedback);

} // namespace sorvik
