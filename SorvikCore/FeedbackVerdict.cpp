/*
 * Supplies the wording, icon and JSON form of a verdict. The wording and icon treat whatever is
 * not accurate as inaccurate, so a third case would need its own branch in both, while JSON goes
 * through the table of case names.
 */
#include "SorvikCore/FeedbackVerdict.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string title(FeedbackVerdict verdict) {
    return verdict == FeedbackVerdict::accurate
               ? L10n::string("feedback.accurate", "This explanation looks right")
               : L10n::string("feedback.inaccurate", "This explanation is wrong");
}

std::string_view symbolName(FeedbackVerdict verdict) {
    return verdict == FeedbackVerdict::accurate ? "hand.thumbsup" : "hand.thumbsdown";
}

void to_json(Json& json, FeedbackVerdict verdict) {
    json = rawValue(verdict);
}

void from_json(const Json& json, FeedbackVerdict& verdict) {
    verdict = feedbackVerdictTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
