// Why a folder could not be read or its grant not remembered.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class PermissionError : public std::runtime_error {
public:
    enum class Case { accessNotGranted, bookmarkFailed };

    // No stored grant covers the path, or its bookmark is gone.
    static PermissionError accessNotGranted(std::string path);
    // The bookmark of a chosen folder could not be made; `description` is the system's reason.
    static PermissionError bookmarkFailed(std::string description);

    Case which() const { return which_; }
    // The path asked for, or the system's description.
    const std::string& detail() const { return detail_; }
    // The localised description shown to the user; for accessNotGranted it names only the last
    // component of the path.
    std::string message() const;

    friend bool operator==(const PermissionError& a, const PermissionError& b) {
        return a.which_ == b.which_ && a.detail_ == b.detail_;
    }

private:
    PermissionError(Case which, std::string detail);

    Case which_;
    std::string detail_;
};

} // namespace sorvik
