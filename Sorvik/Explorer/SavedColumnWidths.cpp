/*
 * Turns the map of column widths into a JSON object and back through one stored document. A single
 * entry of no use is dropped on loading, while content that does not parse, or is no object, costs
 * the whole file.
 */
#include "Sorvik/Explorer/SavedColumnWidths.hpp"

#include "SorvikCore/Json.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/UserDefaults.hpp"

#include <cstdint>
#include <system_error>

namespace sorvik {

std::string SavedColumnWidths::defaultPath() {
    return UserDefaults::filePath(UserDefaults::standardFolder(), key);
}

SavedColumnWidths::Widths SavedColumnWidths::load() {
    const auto bytes = document_.read();
    if (!bytes)
        return {};
    try {
        const auto stored = json::parse(*bytes);
        json::requireObject(stored, key);
        Widths widths;
        for (const auto& [column, width] : stored.items()) {
            // A fractional or textual width loses only its own column; the rest are still read.
            if (!width.is_number_integer())
                continue;
            const auto points = width.get<std::int64_t>();
            // Compared in 64 bits before the narrowing cast, so 4294967396 is dropped instead of
            // wrapping to 100.
            if (points > 0 && points <= maximumWidth)
                widths.emplace(column, static_cast<int>(points));
        }
        return widths;
    } catch (const DecodingError&) {
    } catch (const Json::exception&) {
    }
    // Reached only after a parsing or decoding exception, since the try block otherwise returns.
    document_.markDamaged();
    return {};
}

void SavedColumnWidths::save(const Widths& widths) {
    Json stored = Json::object();
    for (const auto& [column, width] : widths)
        stored[column] = width;
    try {
        document_.write(json::dump(stored));
    } catch (const std::system_error& error) {
        SorvikLog::app.error("Column widths not saved: " + SorvikLog::loggableError(error));
    }
}

} // namespace sorvik
