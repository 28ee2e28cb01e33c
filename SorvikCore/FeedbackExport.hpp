// The anonymised export of the user's verdicts: a JSON document without record identifiers, notes or
// times finer than the month, made only when the user has opted in to sharing.
#pragma once

#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/FeedbackExportError.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik::FeedbackExport {

struct Item {
    std::string genericPattern{};
    std::string ruleIdentifier{};
    std::optional<Uuid> knowledgeEntryID{};
    FileCategory category = FileCategory::unknown;
    SafetyLevel safetyLevel = SafetyLevel::unknown;
    FeedbackVerdict verdict = FeedbackVerdict::accurate;
    // "yyyy-MM" of the verdict's time in GMT.
    std::string month{};
    std::string appVersion{};

    friend bool operator==(const Item&, const Item&) = default;
};

struct Payload {
    std::int64_t formatVersion = 1;
    std::optional<std::int64_t> knowledgePackVersion{};
    std::vector<Item> items{};

    friend bool operator==(const Payload&, const Payload&) = default;
};

// One item per verdict, in the given order. Throws FeedbackExportError when sharing is not enabled.
Payload makePayload(const std::vector<ClassificationFeedback>& feedback, bool sharingEnabled,
                    std::optional<std::int64_t> knowledgePackVersion);

// The payload as an indented JSON document with sorted keys and unescaped slashes; invalid UTF-8
// in a text is written replaced. Throws FeedbackExportError when sharing is not enabled.
std::string jsonData(const std::vector<ClassificationFeedback>& feedback, bool sharingEnabled,
                     std::optional<std::int64_t> knowledgePackVersion);

void to_json(Json& json, const Item& item);
void from_json(const Json& json, Item& item);
void to_json(Json& json, const Payload& payload);
void from_json(const Json& json, Payload& payload);

} // namespace sorvik::FeedbackExport
