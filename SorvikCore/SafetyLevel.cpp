/*
 * Gives each safety level its texts, symbol and starting risk, and converts levels from text and
 * to and from JSON. The facts sit in one constant table indexed by the level's raw number, and the
 * small accessors each read one column through row(). JSON uses that same raw number, so
 * reordering the levels would change the meaning of stored data as well as the table lookup. Text
 * parsing goes by the case names instead and ignores letter case.
 */
#include "SorvikCore/SafetyLevel.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <array>

namespace sorvik {

namespace {

// The titles and summaries here are the default texts, handed to L10n::string together with their
// keys.
struct Row {
    std::string_view titleKey;
    std::string_view title;
    std::string_view summaryKey;
    std::string_view summary;
    std::string_view symbol;
    double baseRisk;
};

// The keys of reviewRequired say "review", not the case name.
constexpr std::array<Row, 6> rows{{
    {"safety.safe.title", "Safe to remove", "safety.safe.summary",
     "Strong evidence it can be rebuilt and is not in use.", "checkmark.seal", 0.05},
    {"safety.lowRisk.title", "Low risk", "safety.lowRisk.summary",
     "Rebuilt when needed. Removing it may mean re-downloads or a slower next launch.", "leaf", 0.2},
    {"safety.review.title", "Review required", "safety.review.summary",
     "Probably removable — only you can confirm.", "eye", 0.5},
    {"safety.unknown.title", "Unknown — review required", "safety.unknown.summary",
     "Not recognized. Review it before removing anything.", "questionmark.diamond", 0.6},
    {"safety.highRisk.title", "High risk", "safety.highRisk.summary",
     "Likely your data or settings. Not suggested for cleanup.", "exclamationmark.triangle", 0.85},
    {"safety.protected.title", "Protected", "safety.protected.summary",
     "Part of the system or your credentials. Never offered for removal.", "lock.shield", 1.0},
}};

const Row& row(SafetyLevel level) {
    // Works only while the rows stand in enumeration order: highRisk has raw value 4 and so gets
    // the fifth row, with base risk 0.85.
    return rows[rawValue(level)];
}

} // namespace

std::optional<SafetyLevel> parseSafetyLevel(std::string_view text) {
    // Lower-casing is defined on valid UTF-8 only; other bytes cannot spell a level.
    if (!text::isValidUtf8(text))
        return std::nullopt;
    const auto lowered = text::lowercased(text);
    // Both sides are lower-cased because the names themselves hold capitals: "LOWRISK" and
    // "lowRisk" both become "lowrisk". The whole text must match, so surrounding spaces give no
    // level.
    for (const auto level : safetyLevelTable.allCases())
        if (text::lowercased(name(level)) == lowered)
            return level;
    return std::nullopt;
}

double baseRisk(SafetyLevel level) {
    // The values rise with strictness. Taken alone, the 0.6 of unknown falls into the elevated
    // band of riskBandForScore, while the 0.5 of reviewRequired is still moderate.
    return row(level).baseRisk;
}
std::string_view symbolName(SafetyLevel level) {
    return row(level).symbol;
}
std::string_view titleKey(SafetyLevel level) {
    return row(level).titleKey;
}
std::string_view summaryKey(SafetyLevel level) {
    return row(level).summaryKey;
}
std::string title(SafetyLevel level) {
    return L10n::string(row(level).titleKey, row(level).title);
}
std::string summary(SafetyLevel level) {
    return L10n::string(row(level).summaryKey, row(level).summary);
}

void to_json(Json& json, SafetyLevel level) {
    json = rawValue(level);
}

void from_json(const Json& json, SafetyLevel& level) {
    const auto raw = json::decode<std::uint8_t>(json);
    const auto decoded = safetyLevelFromRawValue(raw);
    // The number is checked before it becomes a level, since row() indexes the table without a
    // bounds check. A stored 6 throws here and leaves the caller's level unchanged.
    if (!decoded)
        throw DecodingError("unknown safety level " + std::to_string(raw));
    level = *decoded;
}

} // namespace sorvik
