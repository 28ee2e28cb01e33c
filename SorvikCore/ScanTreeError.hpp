// Why a saved scan could not be rebuilt into a tree.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class ScanTreeError : public std::runtime_error {
public:
    enum class Case { invalidSnapshot };

    // The stored rows do not describe a tree; `detail` says how.
    static ScanTreeError invalidSnapshot(std::string detail);

    Case which() const { return which_; }
    const std::string& detail() const { return detail_; }
    // The localised description shown to the user, naming the detail.
    std::string message() const;

    // Two errors are equal when their details are.
    friend bool operator==(const ScanTreeError& a, const ScanTreeError& b) {
        return a.which_ == b.which_ && a.detail_ == b.detail_;
    }

private:
    ScanTreeError(Case which, std::string detail);

    Case which_;
    std::string detail_;
};

} // namespace sorvik
