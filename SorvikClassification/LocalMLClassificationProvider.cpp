/*
 * Refuses every request by throwing, testing the switch before the model path, so a disabled
 * provider never touches the disk. The context and the stop token are not read.
 */
#include "SorvikClassification/LocalMLClassificationProvider.hpp"

#include "SorvikClassification/ClassificationProviderError.hpp"
#include "SorvikCore/L10n.hpp"

#include <filesystem>
#include <utility>

namespace sorvik {

LocalMLClassificationProvider::LocalMLClassificationProvider(bool isEnabled,
                                                             std::optional<std::string> modelURL)
    : isEnabled_(isEnabled), modelURL_(std::move(modelURL)) {}

ClassificationResult LocalMLClassificationProvider::classify(const ClassificationContext&,
                                                             std::stop_token) const {
    if (!isEnabled_)
        throw ClassificationProviderError::disabled();
    // The error_code overload reports a failed check as false instead of throwing a filesystem
    // error, so an unreadable path ends in the "no model installed" message below.
    std::error_code error;
    if (modelURL_ && std::filesystem::exists(*modelURL_, error))
        throw ClassificationProviderError::unavailable(
            L10n::string("provider.localML.notImplemented",
                         "On-device model inference is not available in this version."));
    throw ClassificationProviderError::unavailable(
        L10n::string("provider.localML.unavailable",
                     "No on-device model is installed. Sorvik uses its built-in rules instead."));
}

} // namespace sorvik
