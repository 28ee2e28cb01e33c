/*
 * Gives each scan state its display title and text key, and reads and writes the state as its raw
 * number, which is also the index into the text table.
 */
#include "SorvikCore/ScanState.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>

namespace sorvik {

namespace {

struct Texts {
    std::string_view key;
    std::string_view english;
};

// One row per case in enum order, since the raw value picks the row: `partial` is 3 and takes the
// fourth.
constexpr std::array<Texts, 6> texts{{
    {"scanState.pending", "Waiting"},
    {"scanState.scanning", "Scanning"},
    {"scanState.complete", "Complete"},
    {"scanState.partial", "Partially scanned"},
    {"scanState.inaccessible", "Not accessible"},
    {"scanState.skipped", "Skipped"},
}};

} // namespace

std::string_view titleKey(ScanState state) {
    return texts[rawValue(state)].key;
}

std::string title(ScanState state) {
    const auto& text = texts[rawValue(state)];
    return L10n::string(text.key, text.english);
}

void to_json(Json& json, ScanState state) {
    json = rawValue(state);
}

void from_json(const Json& json, ScanState& state) {
    const auto raw = json::decode<std::uint8_t>(json);
    const auto decoded = scanStateFromRawValue(raw);
    // Checked before the cast reaches a caller, as a later title lookup indexes by it: 5 is
    // accepted, 6 throws.
    if (!decoded)
        throw DecodingError("unknown scan state " + std::to_string(raw));
    state = *decoded;
}

} // namespace sorvik
