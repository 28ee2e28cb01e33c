/*
 * Gives the cancellation error one localised text, used for what(), where it is fixed at
 * construction, and for message(), which asks for it again on each call.
 */
#include "SorvikScanner/DuplicateDetectionError.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

std::string describe(DuplicateDetectionError::Case) {
    return L10n::string("duplicates.cancelled", "Duplicate analysis was cancelled.");
}

} // namespace

DuplicateDetectionError::DuplicateDetectionError(Case which)
    : std::runtime_error(describe(which)), which_(which) {}

std::string DuplicateDetectionError::message() const {
    return describe(which_);
}

} // namespace sorvik
