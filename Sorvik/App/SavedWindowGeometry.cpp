/*
 * Wraps the raw geometry bytes as Base64 text in a one-field JSON object, because a JSON string
 * cannot carry arbitrary binary, and unwraps them on loading. Both directions go through one
 * size-limited document.
 */
#include "Sorvik/App/SavedWindowGeometry.hpp"

#include "SorvikCore/Base64.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/UserDefaults.hpp"

#include <string_view>
#include <system_error>

namespace sorvik {

std::string SavedWindowGeometry::defaultPath() {
    return UserDefaults::filePath(UserDefaults::standardFolder(), key);
}

std::optional<QByteArray> SavedWindowGeometry::load() {
    const auto bytes = document_.read();
    if (!bytes)
        return std::nullopt;
    try {
        const auto stored = json::parse(*bytes);
        json::requireObject(stored, key);
        if (const auto geometry = Base64::decoded(json::required<std::string>(stored, "geometry")))
            return QByteArray(geometry->data(), static_cast<qsizetype>(geometry->size()));
    } catch (const DecodingError&) {
    } catch (const Json::exception&) {
    }
    // Malformed JSON, caught by the empty handlers, and undecodable Base64 both fall through to
    // here; a read that gave no bytes has already returned and marks nothing.
    document_.markDamaged();
    return std::nullopt;
}

void SavedWindowGeometry::save(const QByteArray& geometry) {
    const Json stored{{"geometry", Base64::encoded(std::string_view(geometry.data(), geometry.size()))}};
    try {
        document_.write(json::dump(stored));
    } catch (const std::system_error& error) {
        SorvikLog::app.error("Window geometry not saved: " + SorvikLog::loggableError(error));
    }
}

} // namespace sorvik
