/*
 * Writes a feedback record to a JSON object and rebuilds it from one. Both functions must use the
 * same key texts, since a required key renamed on one side only would make stored records
 * unreadable.
 */
#include "SorvikCore/ClassificationFeedback.hpp"

namespace sorvik {

void to_json(Json& json, const ClassificationFeedback& feedback) {
    json = Json{
        {"id", feedback.id},
        {"createdAt", feedback.createdAt},
        {"genericPattern", feedback.genericPattern},
        {"ruleIdentifier", feedback.ruleIdentifier},
        {"category", feedback.category},
        {"safetyLevel", feedback.safetyLevel},
        {"verdict", feedback.verdict},
        {"appVersion", feedback.appVersion},
    };
    // These follow the assignment above because it replaces the whole value, and would discard
    // keys put in earlier.
    json::putOptional(json, "knowledgeEntryID", feedback.knowledgeEntryID);
    json::putOptional(json, "note", feedback.note);
}

void from_json(const Json& json, ClassificationFeedback& feedback) {
    json::requireObject(json, "ClassificationFeedback");
    // The record is completed before it is assigned, so a failing key leaves the old feedback
    // intact. Designated initialisers must keep the declaration order of the fields.
    feedback = ClassificationFeedback{
        .id = json::required<Uuid>(json, "id"),
        .createdAt = json::required<Date>(json, "createdAt"),
        .genericPattern = json::required<std::string>(json, "genericPattern"),
        .ruleIdentifier = json::required<std::string>(json, "ruleIdentifier"),
        .knowledgeEntryID = json::optional<Uuid>(json, "knowledgeEntryID"),
        .category = json::required<FileCategory>(json, "category"),
        .safetyLevel = json::required<SafetyLevel>(json, "safetyLevel"),
        .verdict = json::required<FeedbackVerdict>(json, "verdict"),
        .note = json::optional<std::string>(json, "note"),
        .appVersion = json::required<std::string>(json, "appVersion"),
    };
}

} // namespace sorvik
