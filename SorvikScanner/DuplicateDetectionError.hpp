// Why a duplicate analysis returned no groups: it was cancelled.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class DuplicateDetectionError : public std::runtime_error {
public:
    enum class Case { cancelled };

    explicit DuplicateDetectionError(Case which);

    Case which() const { return which_; }
    // The localised description shown to the user.
    std::string message() const;

private:
    Case which_;
};

} // namespace sorvik
