/*
 * Refuses every request with an error that depends on the settings, and separately builds the
 * small set of fields a remote assistant would be shown. The two paths share only the settings;
 * classify never builds the payload.
 */
#include "SorvikClassification/RemoteLLMClassificationProvider.hpp"

#include "SorvikClassification/ClassificationProviderError.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/SorvikLog.hpp"

#include <utility>

namespace sorvik {

namespace {

// Coarsens a size so that the exact number is not shown. Upper limits are exclusive: 1048575 bytes
// gives "<1 MB", 1048576 gives the next bucket.
std::string sizeBucket(std::int64_t bytes) {
    if (bytes < 1048576)
        return "<1 MB";
    if (bytes < 104857600)
        return "1\u2013100 MB";
    if (bytes < 1073741824)
        return "100 MB\u20131 GB";
    return ">1 GB";
}

} // namespace

RemoteLLMClassificationProvider::RemoteLLMClassificationProvider(IntelligenceSettings settings,
                                                                 std::string homeDirectory)
    : settings_(std::move(settings)), homeDirectory_(std::move(homeDirectory)) {}

ClassificationResult RemoteLLMClassificationProvider::classify(const ClassificationContext&,
                                                               std::stop_token) const {
    if (!settings_.remoteProviderEnabled)
        throw ClassificationProviderError::disabled();
    // Consent counts only once the provider is switched on, so a provider that is off reports
    // `disabled` even when consent is also lacking.
    if (!settings_.remoteConsentGrantedAt)
        throw ClassificationProviderError::consentRequired();
    throw ClassificationProviderError::unavailable(
        L10n::string("provider.remote.notImplemented",
                     "Remote classification is not available in this version. No data was sent."));
}

std::map<std::string, std::string>
RemoteLLMClassificationProvider::previewPayload(const ClassificationContext& context) const {
    // Bound by reference, so the path is copied only into the map; without redaction it goes in
    // whole.
    const auto& path = context.location.path;
    return {
        {"kind", std::string(rawValue(context.kind))},
        {"extension", context.fileExtension},
        {"sizeBucket", sizeBucket(context.allocatedSize)},
        {"location", settings_.redactPathsForRemote ? SorvikLog::redactPath(path, homeDirectory_) : path},
    };
}

} // namespace sorvik
