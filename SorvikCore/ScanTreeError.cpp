/*
 * Builds the localised text from the detail, once for `what()` and afresh whenever `message()` is
 * called.
 */
#include "SorvikCore/ScanTreeError.hpp"

#include "SorvikCore/L10n.hpp"

#include <utility>

namespace sorvik {

namespace {

std::string describe(const std::string& detail) {
    return L10n::format("error.snapshot", "The saved scan could not be loaded (%@). Run a new scan.",
                        {FormatArgument(detail)});
}

} // namespace

// The base is initialised before the members, so `describe` reads `detail` before it is moved
// from.
ScanTreeError::ScanTreeError(Case which, std::string detail)
    : std::runtime_error(describe(detail)), which_(which), detail_(std::move(detail)) {}

ScanTreeError ScanTreeError::invalidSnapshot(std::string detail) {
    return ScanTreeError(Case::invalidSnapshot, std::move(detail));
}

std::string ScanTreeError::message() const {
    return describe(detail_);
}

} // namespace sorvik
