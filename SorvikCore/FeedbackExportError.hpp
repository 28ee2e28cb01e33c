// Why the feedback export produced no document.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class FeedbackExportError : public std::runtime_error {
public:
    enum class Case { sharingNotEnabled };

    explicit FeedbackExportError(Case which);

    Case which() const { return which_; }
    // The localised description shown to the user.
    std::string message() const;

private:
    Case which_;
};

} // namespace sorvik
