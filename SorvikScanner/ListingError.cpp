/*
 * Turns a failed folder listing into a value: an error number becomes a case, and the case later
 * yields the issue kind and, for io, a text. Only otherVolume and io carry data, which their
 * factories fill in after construction; the other cases leave those fields at their defaults.
 */
#include "SorvikScanner/ListingError.hpp"

#include <cerrno>
#include <cstring>

namespace sorvik {

ListingError ListingError::otherVolume(FileSystemIdentity found) {
    ListingError error(Case::otherVolume);
    error.found_ = found;
    return error;
}

ListingError ListingError::io(int errorNumber) {
    ListingError error(Case::io);
    error.errorNumber_ = errorNumber;
    return error;
}

// The named cases drop the number, so errorNumber() is 0 for them; an unlisted one such as EIO is
// kept through io, because detail() needs it.
ListingError ListingError::fromErrno(int errorNumber) {
    switch (errorNumber) {
    case EPERM:
        return ListingError(Case::privacyProtected);
    case ENOENT:
        return ListingError(Case::notFound);
    case EACCES:
        return ListingError(Case::permissionDenied);
    case ENOTDIR:
        return ListingError(Case::notADirectory);
    case ELOOP:
        return ListingError(Case::symbolicLink);
    case ENAMETOOLONG:
        return ListingError(Case::pathTooLong);
    default:
        return io(errorNumber);
    }
}

ScanIssue::Kind ListingError::issueKind() const {
    switch (case_) {
    case Case::otherVolume:
        return ScanIssue::Kind::mountPointSkipped;
    case Case::io:
        return ScanIssue::Kind::ioError;
    case Case::permissionDenied:
        return ScanIssue::Kind::permissionDenied;
    case Case::privacyProtected:
        return ScanIssue::Kind::privacyProtected;
    // All three mean that the expected folder is no longer at this path, so the report does not
    // tell them apart.
    case Case::notFound:
    case Case::notADirectory:
    case Case::identityChanged:
        return ScanIssue::Kind::notFound;
    case Case::symbolicLink:
        return ScanIssue::Kind::symbolicLinkNotFollowed;
    case Case::pathTooLong:
        return ScanIssue::Kind::pathTooLong;
    }
    // Reached only if case_ holds a value that is none of the enumerators.
    return ScanIssue::Kind::ioError;
}

std::optional<std::string> ListingError::detail() const {
    if (case_ != Case::io)
        return std::nullopt;
    // Listings run on the scanner's worker threads: the reentrant form of strerror.
    char buffer[256];
    // This form of strerror_r returns the text's address, which may be a static string instead of
    // buffer, so the result is what must be read.
    return std::string(::strerror_r(errorNumber_, buffer, sizeof buffer));
}

} // namespace sorvik
