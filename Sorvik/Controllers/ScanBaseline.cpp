/*
 * Normalises the wanted root once, then takes the first completed session whose own normalised
 * root matches it, and returns a copy that does not depend on the list searched.
 */
#include "Sorvik/Controllers/ScanBaseline.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <algorithm>

namespace sorvik::ScanBaseline {

std::optional<ScanSession> choose(const std::vector<ScanSession>& recent, std::string_view rootPath) {
    const auto root = PathUtilities::normalize(rootPath);
    const auto found = std::ranges::find_if(recent, [&](const ScanSession& session) {
        return session.state == ScanSessionState::completed && session.scope.normalizedRootPath() == root;
    });
    if (found == recent.end())
        return std::nullopt;
    return *found;
}

} // namespace sorvik::ScanBaseline
