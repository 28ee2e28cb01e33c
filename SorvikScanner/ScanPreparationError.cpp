#include "SorvikScanner/ScanPreparationError.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <utility>

namespace sorvik {

namespace {

std::string describe(ScanPreparationError::Case which, const std::string& path) {
    const std::vector<FormatArgument> name{std::string(PathUtilities::lastComponent(path))};
    switch (which) {
    case ScanPreparationError::Case::rootNotFound:
        return L10n::format("scanError.notFound", "\u201c%@\u201d could not be found or read.", name);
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
    return path;
}

} // namespace

ScanPreparationError::ScanPreparationError(Case which, std::string path)
    : std::runtime_error(describe(which, path)), which_(which), path_(std::move(path)) {}

ScanPreparationError ScanPreparationError::rootNotFound(std::string path) {
    return {Case::rootNotFound, std::move(path)};
}

ScanPreparationError ScanPreparationError::rootNotADirectory(std::string path) {
    return {Case::rootNotADirectory, std::move(path)};
}

ScanPreparationError ScanPreparationError::rootIsSymbolicLink(std::string path) {
    return {Case::rootIsSymbolicLink, std::move(path)};
}

ScanPreparationError ScanPreparationError::rescanUnavailable() {
    return {Case::rescanUnavailable, {}};
}

std::string ScanPreparationError::message() const {
    return describe(which_, path_);
}

} // namespace sorvik
