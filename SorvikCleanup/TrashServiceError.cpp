/*
 * Turns whatever went wrong while moving an item to the Trash or back into one exception type
 * whose what() is the sentence to show. Control runs one way: from() sorts a caught exception,
 * fromErrno() sorts an error number, and the constructors join the chosen case with its text from
 * describe(). The text is looked up when the error is built, so an error keeps its wording
 * afterwards.
 */
#include "SorvikCleanup/TrashServiceError.hpp"

#include "SorvikCore/L10n.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sorvik {

namespace {

std::string describe(TrashServiceError::Case which) {
    using Case = TrashServiceError::Case;
    switch (which) {
    // This case has no sentence of its own: failed() supplies the text, and building it through
    // the one-argument constructor leaves what() empty.
    case Case::failed:
        break;
    case Case::destinationExists:
        return L10n::string(
            "trash.destinationExists",
            "Something already exists at the original location, so the item was left in the Trash.");
    case Case::originalFolderMissing:
        return L10n::string("trash.folderMissing",
                            "The original folder no longer exists. Drag the item out of the "
                            "Trash to a new location instead.");
    case Case::itemMissingFromTrash:
        return L10n::string("trash.missing",
                            "The item is no longer in the Trash. It may have been restored already "
                            "or the Trash was emptied.");
    case Case::unsupportedVolume:
        return L10n::string("trash.unsupported", "This disk does not support the Trash. Sorvik never deletes "
                                                 "permanently, so the item was left in place.");
    case Case::permissionDenied:
        return L10n::string("trash.permission",
                            "Sorvik does not have permission to move this item. It may belong to "
                            "another user or be outside the folders you granted access to.");
    case Case::locked:
        return L10n::string("trash.locked", "The item is locked or in use.");
    case Case::mountPoint:
        return L10n::string("trash.mountPoint", "This item is a mounted volume. Sorvik never moves a mounted "
                                                "volume, so it was left in place.");
    }
    return {};
}

// A code's value is an errno number only in these two categories. A stream error, say, may carry
// the value 1, which fromErrno() would take for EPERM and report as a permission problem.
bool isErrnoCategory(const std::error_category& category) {
    return category == std::generic_category() || category == std::system_category();
}

} // namespace

TrashServiceError::TrashServiceError(Case which) : TrashServiceError(which, describe(which)) {}

TrashServiceError::TrashServiceError(Case which, const std::string& description)
    : std::runtime_error(description), which_(which) {}

TrashServiceError TrashServiceError::failed(std::string description) {
    return TrashServiceError(Case::failed, description);
}

TrashServiceError TrashServiceError::fromErrno(int number) {
    switch (number) {
    case EPERM:
    case EACCES:
    case EROFS:
        return TrashServiceError(Case::permissionDenied);
    case EBUSY:
    case ETXTBSY:
        return TrashServiceError(Case::locked);
    case EEXIST:
    case ENOTEMPTY:
        return TrashServiceError(Case::destinationExists);
    case ENOENT:
        return TrashServiceError(Case::itemMissingFromTrash);
    case EXDEV:
        return TrashServiceError(Case::unsupportedVolume);
    default:
        // Copied into a std::string at once, because strerror may reuse its buffer on a later
        // call.
        return failed(std::strerror(number));
    }
}

TrashServiceError TrashServiceError::from(const std::exception_ptr& error) {
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined. The two
        // narrower handlers stand before std::exception, from which both types derive; placed
        // after it they would never be reached.
        std::rethrow_exception(error);
    } catch (const TrashServiceError& trashError) {
        return trashError;
    } catch (const std::system_error& systemError) {
        if (isErrnoCategory(systemError.code().category()))
            return fromErrno(systemError.code().value());
        return failed(systemError.what());
    } catch (const std::exception& other) {
        return failed(other.what());
    } catch (...) {
        return failed(L10n::string("trash.unknown", "An unknown error occurred."));
    }
}

} // namespace sorvik
