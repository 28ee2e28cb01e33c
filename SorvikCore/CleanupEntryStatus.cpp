/*
 * Pairs each cleanup status with a localisation key and English title, and converts the status to
 * and from its case name in JSON.
 */
#include "SorvikCore/CleanupEntryStatus.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>
#include <utility>

namespace sorvik {

namespace {

// Indexed by the enumerator's numeric value, so the rows must stay in the order of
// CleanupEntryStatus. A status inserted in the middle without its row here would shift the titles
// of those after it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> titles{{
    {"entry.pending", "Pending"},
    {"entry.moved", "Moved to Trash"},
    {"entry.skipped", "Skipped"},
    {"entry.failed", "Failed"},
    {"entry.restored", "Restored"},
    {"entry.simulated", "Would be moved (dry run)"},
    {"entry.verify", "Needs verification"},
    {"entry.restoring", "Being put back"},
}};

} // namespace

std::string_view titleKey(CleanupEntryStatus status) {
    return titles[static_cast<std::size_t>(status)].first;
}

std::string title(CleanupEntryStatus status) {
    const auto& [key, english] = titles[static_cast<std::size_t>(status)];
    return L10n::string(key, english);
}

void to_json(Json& json, CleanupEntryStatus status) {
    json = rawValue(status);
}

void from_json(const Json& json, CleanupEntryStatus& status) {
    // Uses the same table that rawValue() writes from, so names round-trip; the title keys play no
    // part in JSON.
    status = cleanupEntryStatusTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
