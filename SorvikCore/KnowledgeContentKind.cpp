/*
 * Answers questions about a content kind from one table that holds its texts and its safety floor,
 * indexed by the enumerator's value. Table rows and enumerators must therefore stay in the same
 * order, and isDisposable depends on that order too. The JSON form uses the case names of the
 * header's table, not the keys used here for texts.
 */
#include "SorvikCore/KnowledgeContentKind.hpp"

#include "SorvikCore/L10n.hpp"

#include <string_view>

namespace sorvik {

namespace {

// One row of the table. The views do not own their text, which works because the rows are filled
// from string literals that last for the whole run.
struct Traits {
    std::string_view titleKey, titleText;
    std::string_view summaryKey, summaryText;
    SafetyLevel floor;
};

// The keys use short stems (temporary, generated, appSupport) rather than the case names.
const Traits traits[] = {
    {"knowledge.kind.cache", "Cache", "knowledge.kind.cache.summary",
     "Kept only to make something faster. Apps recreate it when they need it again.", SafetyLevel::safe},
    {"knowledge.kind.temporary", "Temporary data", "knowledge.kind.temporary.summary",
     "Working files that are not meant to survive.", SafetyLevel::safe},
    {"knowledge.kind.generated", "Generated output", "knowledge.kind.generated.summary",
     "Produced from something else \u2014 a build, a download or an index \u2014 and can be produced again.",
     SafetyLevel::safe},
    {"knowledge.kind.logs", "Logs", "knowledge.kind.logs.summary",
     "Diagnostic records. Useful when something goes wrong, otherwise disposable.", SafetyLevel::safe},
    {"knowledge.kind.appSupport", "Application support data", "knowledge.kind.appSupport.summary",
     "Data an app keeps to work properly. Some of it may be irreplaceable.", SafetyLevel::reviewRequired},
    {"knowledge.kind.settings", "Settings", "knowledge.kind.settings.summary",
     "Preferences. Removing them resets the app to its defaults.", SafetyLevel::highRisk},
    {"knowledge.kind.userData", "User data", "knowledge.kind.userData.summary",
     "Content you created or that cannot be downloaded again.", SafetyLevel::highRisk},
    {"knowledge.kind.mixed", "Mixed contents", "knowledge.kind.mixed.summary",
     "Contains both disposable and important data, so the folder as a whole is never disposable.",
     SafetyLevel::reviewRequired},
};

// The enumerator's value is the row index: settings is 5 and finds the sixth row. A kind added to
// the enumeration needs its row at the same position, or later kinds get their neighbour's texts
// and floor.
const Traits& of(KnowledgeContentKind kind) {
    return traits[static_cast<std::size_t>(kind)];
}

} // namespace

std::string title(KnowledgeContentKind kind) {
    return L10n::string(of(kind).titleKey, of(kind).titleText);
}

std::string summary(KnowledgeContentKind kind) {
    return L10n::string(of(kind).summaryKey, of(kind).summaryText);
}

// The disposable kinds are the first four enumerators, cache (0) to logs (3). A kind inserted
// before logs would count as disposable too.
bool isDisposable(KnowledgeContentKind kind) {
    return kind <= KnowledgeContentKind::logs;
}

SafetyLevel safetyFloor(KnowledgeContentKind kind) {
    return of(kind).floor;
}

void to_json(Json& json, KnowledgeContentKind kind) {
    json = rawValue(kind);
}

void from_json(const Json& json, KnowledgeContentKind& kind) {
    kind = knowledgeContentKindTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
