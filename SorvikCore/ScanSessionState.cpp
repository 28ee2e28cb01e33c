/*
 * Turns a session state into its display title by position in a table, and into and out of JSON by
 * its case name.
 */
#include "SorvikCore/ScanSessionState.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>
#include <utility>

namespace sorvik {

namespace {

// Must keep the order of the enum's cases, which are the index: `cancelled` is 2 and takes the
// third pair.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> titles{{
    {"session.inProgress", "In progress"},
    {"session.completed", "Completed"},
    {"session.cancelled", "Cancelled (partial results)"},
    {"session.interrupted", "Interrupted (partial results)"},
    {"session.failed", "Failed"},
}};

} // namespace

std::string title(ScanSessionState state) {
    const auto& [key, english] = titles[static_cast<std::size_t>(state)];
    return L10n::string(key, english);
}

void to_json(Json& json, ScanSessionState state) {
    json = rawValue(state);
}

void from_json(const Json& json, ScanSessionState& state) {
    state = scanSessionStateTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
