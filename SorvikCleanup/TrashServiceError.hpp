// Why an item could not go to the Trash or come back from it, in a sentence shown unchanged.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace sorvik {

class TrashServiceError : public std::runtime_error {
public:
    // In declaration order; only `failed` carries a text.
    enum class Case {
        failed,
        destinationExists,
        originalFolderMissing,
        itemMissingFromTrash,
        unsupportedVolume,
        permissionDenied,
        locked,
        // The item is the top of a mounted volume.
        mountPoint,
    };

    // A case without a text.
    explicit TrashServiceError(Case which);
    // Carries the platform's description of an error no other case names.
    static TrashServiceError failed(std::string description);

    // The mapping every failure of a Trash service goes through: a TrashServiceError unchanged, a
    // std::system_error by its error number, anything else as `failed` with its description.
    static TrashServiceError from(const std::exception_ptr& error);
    // By symbolic name: EPERM, EACCES, EROFS permission; EBUSY, ETXTBSY locked; EEXIST, ENOTEMPTY an
    // existing destination; ENOENT missing; EXDEV another volume; the rest `failed`.
    static TrashServiceError fromErrno(int number);

    Case which() const { return which_; }
    // The carried text for `failed`, else the case's localised sentence.
    std::string errorDescription() const { return what(); }

    friend bool operator==(const TrashServiceError& a, const TrashServiceError& b) {
        return a.which_ == b.which_ &&
               (a.which_ != Case::failed || a.errorDescription() == b.errorDescription());
    }

private:
    TrashServiceError(Case which, const std::string& description);

    Case which_;
};

} // namespace sorvik
