/*
 * Carries the reason for a refused export together with its localised text.
 */
#include "SorvikCore/FeedbackExportError.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

// The parameter is unnamed because the enumeration has a single case; a second case would need a
// choice here.
std::string describe(FeedbackExportError::Case) {
    return L10n::string(
        "feedback.export.notEnabled",
        "Turn on \u201CShare feedback with the developer\u201D in Settings \u203A Privacy first. "
        "Until then, feedback stays on this computer.");
}

} // namespace

// what() keeps the text looked up at construction, while message() looks it up again on each call.
FeedbackExportError::FeedbackExportError(Case which) : std::runtime_error(describe(which)), which_(which) {}

std::string FeedbackExportError::message() const {
    return describe(which_);
}

} // namespace sorvik
