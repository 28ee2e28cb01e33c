/*
 * Builds the message of a refused scan or rescan. Each factory fixes the case, path and errno, and
 * the private constructor turns them into the exception's text through describe. The three values
 * are kept as well, so message can build the text again from them.
 */
#include "SorvikScanner/ScanPreparationError.hpp"

#include "SorvikCore/L10n.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

namespace sorvik {

namespace {

// The reason in the user's words for the errors a root meets most; the system's text otherwise.
std::string reason(int systemError) {
    switch (systemError) {
    case EACCES:
    case EPERM:
        return L10n::string("scanError.reason.permissionDenied", "permission denied");
    case ENOENT:
        return L10n::string("scanError.reason.noSuchFolder", "no such folder");
    case ENOTDIR:
        return L10n::string("scanError.reason.notAFolder", "not a folder");
    default:
        // Any other errno, such as EIO or ELOOP, gets the text of the generic category, whose
        // values are the POSIX errno numbers.
        return std::generic_category().message(systemError);
    }
}

// Only rootNotFound makes use of systemError; the other cases ignore it.
std::string describe(ScanPreparationError::Case which, const std::string& path, int systemError) {
    // The whole path: a last component alone ("home") does not tell which folder was refused.
    const std::vector<FormatArgument> name{path};
    switch (which) {
    case ScanPreparationError::Case::rootNotFound:
        // Zero means that no errno is known, so the sentence ends without a reason instead of
        // quoting a text for error 0.
        if (systemError == 0)
            return L10n::format("scanError.notFound", "\u201c%@\u201d could not be found or read.", name);
        // For "/data" and EACCES this reads: “/data” could not be found or read: permission
        // denied.
        return L10n::format("scanError.notFoundBecause", "\u201c%@\u201d could not be found or read: %@.",
                            {path, reason(systemError)});
    case ScanPreparationError::Case::rootNotADirectory:
        return L10n::format("scanError.notDirectory", "\u201c%@\u201d is not a folder.", name);
    case ScanPreparationError::Case::rootIsSymbolicLink:
        return L10n::format("scanError.symlink",
                            "\u201c%@\u201d is a symbolic link. Choose the folder it points to instead; "
                            "Sorvik never follows links.",
                            name);
    case ScanPreparationError::Case::rescanUnavailable:
        return L10n::string(
            "scanError.rescan",
            "This folder cannot be rescanned right now. Wait for the current scan to finish.");
    }
    // Reached only by a value outside the enumerators, as every case above returns.
    return path;
}

} // namespace

// The base class is initialised first, so describe reads the path before it is moved into path_.
ScanPreparationError::ScanPreparationError(Case which, std::string path, int systemError)
    : std::runtime_error(describe(which, path, systemError)), which_(which), path_(std::move(path)),
      systemError_(systemError) {}

ScanPreparationError ScanPreparationError::rootNotFound(std::string path, int systemError) {
    return {Case::rootNotFound, std::move(path), systemError};
}

ScanPreparationError ScanPreparationError::rootNotADirectory(std::string path) {
    return {Case::rootNotADirectory, std::move(path), 0};
}

ScanPreparationError ScanPreparationError::rootIsSymbolicLink(std::string path) {
    return {Case::rootIsSymbolicLink, std::move(path), 0};
}

ScanPreparationError ScanPreparationError::rescanUnavailable() {
    // The path stays empty because the text for this case names no folder.
    return {Case::rescanUnavailable, {}, 0};
}

std::string ScanPreparationError::message() const {
    return describe(which_, path_, systemError_);
}

} // namespace sorvik
