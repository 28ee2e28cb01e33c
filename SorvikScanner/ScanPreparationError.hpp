// Why a scan or a folder rescan could not be prepared: the root is missing, not a folder or a link,
// or the folder is busy. Shown to the user by its localised description.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class ScanPreparationError : public std::runtime_error {
public:
    enum class Case { rootNotFound, rootNotADirectory, rootIsSymbolicLink, rescanUnavailable };

    static ScanPreparationError rootNotFound(std::string path);
    static ScanPreparationError rootNotADirectory(std::string path);
    static ScanPreparationError rootIsSymbolicLink(std::string path);
    static ScanPreparationError rescanUnavailable();

    Case which() const { return which_; }
    // The refused path; empty for rescanUnavailable.
    const std::string& path() const { return path_; }
    // The localised description, naming the path's last component.
    std::string message() const;

    friend bool operator==(const ScanPreparationError& a, const ScanPreparationError& b) {
        return a.which_ == b.which_ && a.path_ == b.path_;
    }

private:
    ScanPreparationError(Case which, std::string path);

    Case which_;
    std::string path_;
};

} // namespace sorvik
