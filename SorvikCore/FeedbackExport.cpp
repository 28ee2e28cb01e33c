/*
 * Turns recorded verdicts into a shareable document in two stages. The first checks the opt-in and
 * copies chosen fields of each verdict into an item, reducing its time to a month; the second
 * converts the payload to JSON text. The text route goes through the payload route, so both are
 * held to the same opt-in check. The JSON readers rebuild items and payloads from such a document.
 */
#include "SorvikCore/FeedbackExport.hpp"

#include <memory>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace sorvik::FeedbackExport {

namespace {

// Calendar months in GMT with Western digits, whatever the user's locale and time zone.
class MonthFormatter {
public:
    MonthFormatter() {
        UErrorCode status = U_ZERO_ERROR;
        format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("yyyy-MM"),
                                                          icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status))
            throw std::runtime_error("cannot create the month formatter");
        // The formatter takes ownership of the zone. Without this step it would use the default
        // zone, and a verdict given close to the turn of a month could land in the neighbouring
        // one.
        format_->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    }

    std::string month(Date date) const {
        icu::UnicodeString text;
        // ICU counts dates in milliseconds since 1970, hence the factor of 1000.
        format_->format(date.unixSeconds() * 1000.0, text);
        std::string out;
        text.toUTF8String(out);
        return out;
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

} // namespace

// Items are filled field by field, so a field added to ClassificationFeedback stays out of the
// export until it is named here. The version of the knowledge pack is passed through as given, and
// formatVersion keeps its default of 1.
Payload makePayload(const std::vector<ClassificationFeedback>& feedback, bool sharingEnabled,
                    std::optional<std::int64_t> knowledgePackVersion) {
    // Comes before any verdict is read, so even an empty list throws while sharing is off.
    if (!sharingEnabled)
        throw FeedbackExportError(FeedbackExportError::Case::sharingNotEnabled);
    // One formatter serves the whole list, as setting one up costs far more than using it.
    const MonthFormatter formatter;
    Payload payload{.knowledgePackVersion = knowledgePackVersion};
    payload.items.reserve(feedback.size());
    for (const auto& verdict : feedback)
        payload.items.push_back(Item{
            .genericPattern = verdict.genericPattern,
            .ruleIdentifier = verdict.ruleIdentifier,
            .knowledgeEntryID = verdict.knowledgeEntryID,
            .category = verdict.category,
            .safetyLevel = verdict.safetyLevel,
            .verdict = verdict.verdict,
            .month = formatter.month(verdict.createdAt),
            .appVersion = verdict.appVersion,
        });
    return payload;
}

// Has no opt-in check of its own: makePayload throws before any text is produced. The 2 is the
// indent width.
std::string jsonData(const std::vector<ClassificationFeedback>& feedback, bool sharingEnabled,
                     std::optional<std::int64_t> knowledgePackVersion) {
    // Json objects keep their keys sorted, and slashes are never escaped.
    return json::dump(Json(makePayload(feedback, sharingEnabled, knowledgePackVersion)), 2);
}

void to_json(Json& json, const Item& item) {
    json = Json{
        {"genericPattern", item.genericPattern},
        {"ruleIdentifier", item.ruleIdentifier},
        {"category", item.category},
        {"safetyLevel", item.safetyLevel},
        {"verdict", item.verdict},
        {"month", item.month},
        {"appVersion", item.appVersion},
    };
    // Must follow the assignment above, which replaces the whole value and would discard a key
    // added earlier.
    json::putOptional(json, "knowledgeEntryID", item.knowledgeEntryID);
}

// Just the knowledge entry id may be absent. The item is built in full before it is assigned, so
// an error leaves the target unchanged.
void from_json(const Json& json, Item& item) {
    json::requireObject(json, "FeedbackExport.Item");
    item = Item{
        .genericPattern = json::required<std::string>(json, "genericPattern"),
        .ruleIdentifier = json::required<std::string>(json, "ruleIdentifier"),
        .knowledgeEntryID = json::optional<Uuid>(json, "knowledgeEntryID"),
        .category = json::required<FileCategory>(json, "category"),
        .safetyLevel = json::required<SafetyLevel>(json, "safetyLevel"),
        .verdict = json::required<FeedbackVerdict>(json, "verdict"),
        .month = json::required<std::string>(json, "month"),
        .appVersion = json::required<std::string>(json, "appVersion"),
    };
}

void to_json(Json& json, const Payload& payload) {
    json = Json{{"formatVersion", payload.formatVersion}, {"items", payload.items}};
    json::putOptional(json, "knowledgePackVersion", payload.knowledgePackVersion);
}

// formatVersion must be present in the document; the default of 1 in the struct does not stand in
// for a missing key.
void from_json(const Json& json, Payload& payload) {
    json::requireObject(json, "FeedbackExport.Payload");
    payload = Payload{
        .formatVersion = json::required<std::int64_t>(json, "formatVersion"),
        .knowledgePackVersion = json::optional<std::int64_t>(json, "knowledgePackVersion"),
        .items = json::required<std::vector<Item>>(json, "items"),
    };
}

} // namespace sorvik::FeedbackExport
