// Why a scan or a folder rescan could not be prepared: the root is missing or unreadable (with the
// system's reason when it gave one), not a folder or a link, or the folder is busy. Shown to the
// user by its localised description, which names the whole path.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class ScanPreparationError : public std::runtime_error {
public:
    enum class Case { rootNotFound, rootNotADirectory, rootIsSymbolicLink, rescanUnavailable };

    // `systemError` is the errno of the failed examination or opening; 0 when none is known.
    static ScanPreparationError rootNotFound(std::string path, int systemError = 0);
    static ScanPreparationError rootNotADirectory(std::string path);
    static ScanPreparationError rootIsSymbolicLink(std::string path);
    static ScanPreparationError rescanUnavailable();

    Case which() const { return which_; }
    // The refused path; empty for rescanUnavailable.
    const std::string& path() const { return path_; }
    // The errno behind rootNotFound; 0 for the other cases or when the system gave none.
    int systemError() const { return systemError_; }
    // The localised description, naming the whole path and, for an unreadable root, the reason
    // ("permission denied", "no such folder", "not a folder", else the system's own words).
    std::string message() const;

    // The same case and path; the reason does not distinguish two refusals.
    friend bool operator==(const ScanPreparationError& a, const ScanPreparationError& b) {
        return a.which_ == b.which_ && a.path_ == b.path_;
    }

private:
    ScanPreparationError(Case which, std::string path, int systemError);

    Case which_;
    std::string path_;
    int systemError_;
};

} // namespace sorvik
