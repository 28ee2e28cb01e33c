/*
 * Gives a line of evidence its icon, its list identity and its JSON form, in which the kind is
 * written as its case name rather than its number.
 */
#include "SorvikCore/Evidence.hpp"

namespace sorvik {

namespace {

// Indexed by the numeric value of the kind, so the rows must follow the declaration order of
// Evidence::Kind.
constexpr std::string_view symbols[] = {
    "folder",
    "folder",
    "doc",
    "doc",
    "app",
    "app",
    "clock",
    "clock",
    "waveform.path.ecg",
    "externaldrive",
    "shippingbox",
    "tag",
    "square.stack.3d.up",
    "arrow.clockwise",
    "lock.shield",
    "link",
    "link.badge.plus",
    "app",
    "app.badge.checkmark",
    "lightbulb",
    "cpu",
    "books.vertical",
    "hand.thumbsup",
};

// Catches a missing or surplus row when a kind is added, but not two rows in the wrong order.
static_assert(std::size(symbols) == evidenceKindTable.names.size());

} // namespace

// The impacts are left out, so two lines with the same kind and summary share an id even if their
// impacts differ.
std::string Evidence::id() const {
    return std::string(rawValue(kind)) + "|" + summary;
}

std::string_view symbolName(Evidence::Kind kind) {
    return symbols[static_cast<std::size_t>(kind)];
}

void to_json(Json& json, Evidence::Kind kind) {
    json = rawValue(kind);
}

void from_json(const Json& json, Evidence::Kind& kind) {
    kind = evidenceKindTable.decode(json::decode<std::string>(json));
}

void to_json(Json& json, const Evidence& evidence) {
    json = Json{
        {"kind", evidence.kind},
        {"summary", evidence.summary},
        {"confidenceImpact", evidence.confidenceImpact},
        {"riskImpact", evidence.riskImpact},
    };
}

// The new value is complete before it is assigned, so a decoding error leaves the target as it
// was.
void from_json(const Json& json, Evidence& evidence) {
    json::requireObject(json, "Evidence");
    evidence = Evidence{
        .kind = json::required<Evidence::Kind>(json, "kind"),
        .summary = json::required<std::string>(json, "summary"),
        .confidenceImpact = json::required<double>(json, "confidenceImpact"),
        .riskImpact = json::required<double>(json, "riskImpact"),
    };
}

} // namespace sorvik
