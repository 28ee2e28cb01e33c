/*
 * Builds the two kinds of permission failure, each pairing a fixed English what() text with a
 * detail string that message() puts into the localised sentence for the user.
 */
#include "SorvikScanner/PermissionError.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"

namespace sorvik {

PermissionError::PermissionError(Case which, std::string detail)
    : std::runtime_error(which == Case::accessNotGranted ? "access not granted" : "bookmark failed"),
      which_(which), detail_(std::move(detail)) {}

PermissionError PermissionError::accessNotGranted(std::string path) {
    return PermissionError(Case::accessNotGranted, std::move(path));
}

PermissionError PermissionError::bookmarkFailed(std::string description) {
    return PermissionError(Case::bookmarkFailed, std::move(description));
}

std::string PermissionError::message() const {
    switch (which_) {
    case Case::accessNotGranted:
        // For "/home/a/Music" the user reads "Music", while detail() keeps the full path.
        return L10n::format("permission.notGranted",
                            "Sorvik does not have access to “%@”. Choose the folder to grant access.",
                            {std::string(PathUtilities::lastComponent(detail_))});
    case Case::bookmarkFailed:
        return L10n::format("permission.bookmarkFailed", "Access could not be remembered: %@", {detail_});
    }
    // Reached only if which_ holds neither enumerator; without a default label, compilers can warn
    // when a new case is not handled above.
    return {};
}

} // namespace sorvik
