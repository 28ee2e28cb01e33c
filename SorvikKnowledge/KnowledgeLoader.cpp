/*
 * Turns pack bytes into a KnowledgeLoadReport along two routes. The built-in pack is plain pack
 * JSON, decoded and validated directly, while an installed file passes the size limit, envelope,
 * signature, decoding, format, application version and validation, in that order. Failures travel
 * between these steps as KnowledgePackError, and loadBundled and load turn them into sentences in
 * the report. load prepares the built-in report first, because it is both the fallback and the
 * version that an installed pack has to beat.
 */
#include "SorvikKnowledge/KnowledgeLoader.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Resources.hpp"
#include "SorvikCore/VersionRequirement.hpp"
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikKnowledge/KnowledgePackSignature.hpp"
#include "SorvikKnowledge/KnowledgePackValidator.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace sorvik::KnowledgeLoader {

namespace {

// Not localised: the reason names an installation defect.
constexpr const char* missingBundledPack = "the bundled knowledge pack is missing";

// The size to report for a file refused as too large: what lstat says now, at least one byte
// beyond the limit (the file may have grown while it was read).
std::int64_t refusedSize(const std::string& path) {
    constexpr auto beyondLimit = static_cast<std::int64_t>(KnowledgePackEnvelope::maximumPackSize) + 1;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return beyondLimit;
    // A file that shrank or was replaced after the refusal could show a size within the limit,
    // which would contradict the error; taking the larger value prevents that.
    return std::max<std::int64_t>(info.st_size, beyondLimit);
}

// Uses lstat, so a dangling link counts as existing. Only ENOENT and ENOTDIR mean absent; another
// error, such as a denied directory, also counts as existing, so that the later read reports it
// instead of the pack being passed over silently.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::vector<std::string> errorMessages(const std::vector<KnowledgeValidationIssue>& issues) {
    std::vector<std::string> messages;
    for (const auto& issue : KnowledgePackValidator::errors(issues))
        messages.push_back(issue.message);
    return messages;
}

KnowledgeLoadReport reportOf(KnowledgePack pack, KnowledgePackOrigin origin, Date now) {
    auto issues = KnowledgePackValidator::validate(pack, now);
    auto failures = errorMessages(issues);
    // The pack is validated and the messages are copied out of the issues before this line moves
    // both; reordering these steps would read moved-from objects.
    return {KnowledgeBase(std::move(pack), origin, std::move(issues)), std::move(failures), std::nullopt};
}

} // namespace

std::optional<std::string> bundledPackPath() {
    return resources::path("SorvikKnowledge/" + std::string(bundledResourceName) + ".json");
}

std::string bundledPackData(const std::optional<std::string>& bundledPath) {
    if (!bundledPath || !fileExists(*bundledPath))
        throw KnowledgePackError::unreadable(missingBundledPack);
    return readPackFile(*bundledPath);
}

KnowledgeLoadReport loadBundled(Date now, const std::optional<std::string>& bundledPath) {
    try {
        return reportOf(KnowledgePack::decoded(bundledPackData(bundledPath)), KnowledgePackOrigin::bundled,
                        now);
    } catch (const KnowledgePackError& error) {
        return {KnowledgeBase::empty(), {error.message()}, std::nullopt};
    }
}

KnowledgeLoadReport load(const std::optional<std::string>& installedPackPath,
                         const KnowledgeTrustPolicy& trust,
                         const std::optional<std::string>& applicationVersion, Date now,
                         const std::optional<std::string>& bundledPath) {
    auto bundled = loadBundled(now, bundledPath);
    if (!installedPackPath || !fileExists(*installedPackPath))
        return bundled;
    try {
        auto installed = verifyPackFile(*installedPackPath, trust, applicationVersion, now);
        // An equal version loses too: with built-in version 5, an installed 5 is reported as
        // rejected and an installed 6 is used.
        if (installed.version <= bundled.base.pack().version) {
            bundled.rejectedInstalledVersion = installed.version;
            return bundled;
        }
        // verifyPackData drops its issue list, so the pack is validated again here; this is how
        // the warnings of an installed pack reach its base.
        return reportOf(std::move(installed), KnowledgePackOrigin::installed, now);
    } catch (const KnowledgePackError& error) {
        bundled.failures.push_back(L10n::format(
            "knowledge.load.installedRejected",
            "The installed knowledge pack was not used: %@ Sorvik is using its built-in knowledge instead.",
            {error.message()}));
        return bundled;
    }
}

std::string readPackFile(const std::string& path) {
    try {
        return resources::readRegularFile(path, KnowledgePackEnvelope::maximumPackSize);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_too_large)
            throw KnowledgePackError::tooLarge(refusedSize(path));
        throw KnowledgePackError::unreadable(error.what());
    }
}

KnowledgePack verifyPackData(std::string_view bytes, const KnowledgeTrustPolicy& trust,
                             const std::optional<std::string>& applicationVersion, Date now) {
    // Repeats the limit of readPackFile because bytes can also be handed in directly.
    if (bytes.size() > KnowledgePackEnvelope::maximumPackSize)
        throw KnowledgePackError::tooLarge(static_cast<std::int64_t>(bytes.size()));
    const auto envelope = KnowledgePackEnvelope::decoded(bytes);
    // The pack is parsed from what verify returns, so a payload refused there throws before its
    // JSON is looked at.
    auto pack = KnowledgePack::decoded(KnowledgePackSignature::verify(envelope, trust));
    if (pack.formatVersion != KnowledgePack::currentFormatVersion)
        throw KnowledgePackError::unsupportedFormat(pack.formatVersion);
    // A minimum of 2.1 is tested as the pattern "2.1+". Without a minimum, or without a known
    // application version, the check is skipped.
    if (pack.minimumApplicationVersion && applicationVersion &&
        !VersionRequirement::versionMatchesPattern(*applicationVersion,
                                                   *pack.minimumApplicationVersion + "+"))
        throw KnowledgePackError::requiresNewerApplication(*pack.minimumApplicationVersion);
    const auto issues = KnowledgePackValidator::validate(pack, now);
    if (KnowledgePackValidator::hasErrors(issues))
        throw KnowledgePackError::validationFailed(errorMessages(issues));
    return pack;
}

KnowledgePack verifyPackFile(const std::string& path, const KnowledgeTrustPolicy& trust,
                             const std::optional<std::string>& applicationVersion, Date now) {
    return verifyPackData(readPackFile(path), trust, applicationVersion, now);
}

} // namespace sorvik::KnowledgeLoader
