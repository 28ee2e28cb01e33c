/*
 * Builds each provider failure as a runtime_error that pairs a case with its user-facing text: the
 * caller supplies it for an unavailable provider, and the other two factories look it up through
 * L10n when called.
 */
#include "SorvikClassification/ClassificationProviderError.hpp"

#include "SorvikCore/L10n.hpp"

#include <cstring>

namespace sorvik {

ClassificationProviderError::ClassificationProviderError(Case which, const std::string& message)
    : std::runtime_error(message), which_(which) {}

ClassificationProviderError ClassificationProviderError::unavailable(std::string message) {
    return ClassificationProviderError(Case::unavailable, message);
}

ClassificationProviderError ClassificationProviderError::disabled() {
    return ClassificationProviderError(
        Case::disabled, L10n::string("provider.disabled", "This way of explaining items is turned off."));
}

ClassificationProviderError ClassificationProviderError::consentRequired() {
    return ClassificationProviderError(
        Case::consentRequired,
        L10n::string("provider.consent",
                     "This needs your explicit consent before any information can leave this computer."));
}

bool ClassificationProviderError::operator==(const ClassificationProviderError& other) const {
    // Text counts only for unavailable, so two disabled errors stay equal even if their localised
    // wording differs. strcmp is needed because what() returns a char pointer, and == would
    // compare addresses.
    return which_ == other.which_ && (which_ != Case::unavailable || std::strcmp(what(), other.what()) == 0);
}

} // namespace sorvik
