// The facts that differ from one build or distribution to the next: product name, version, build,
// bundle identifier, six optional web links and the trusted knowledge-pack keys. They are read once
// from the information dictionary installed with the program; only the fallbacks are compiled in.
#pragma once

#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct ReleaseConfiguration {
    // The information-dictionary keys of this product.
    struct InfoKey {
        static constexpr std::string_view supportURL = "SorvikSupportURL";
        static constexpr std::string_view websiteURL = "SorvikWebsiteURL";
        static constexpr std::string_view privacyURL = "SorvikPrivacyURL";
        static constexpr std::string_view releaseNotesURL = "SorvikReleaseNotesURL";
        static constexpr std::string_view downloadURL = "SorvikDownloadURL";
        static constexpr std::string_view contactURL = "SorvikContactURL";
        static constexpr std::string_view knowledgeKeys = "SorvikKnowledgeKeys";
    };

    // Used when the dictionary has no "CFBundleIdentifier" text.
    static constexpr std::string_view placeholderBundleIdentifier = "com.example.Sorvik";

    std::string productName;
    std::string version;
    std::string build;
    std::string bundleIdentifier;
    // Links are the absolute text of a URL.
    std::optional<std::string> supportURL;
    std::optional<std::string> websiteURL;
    std::optional<std::string> privacyURL;
    std::optional<std::string> releaseNotesURL;
    std::optional<std::string> downloadURL;
    std::optional<std::string> contactURL;
    // Each "<key identifier>:<base64 of a 32-byte public key>", in configured order.
    std::vector<std::string> knowledgePackKeys;

    bool operator==(const ReleaseConfiguration&) const = default;

    // Never fails: a missing, mistyped or refused value falls back to its default or to no link.
    static ReleaseConfiguration fromInfoDictionary(const Json& info);

    // The dictionary in a JSON file; an empty one when the file is missing, not a regular file,
    // too large, malformed or not an object.
    static Json readInfoDictionary(const std::string& path);

    // The configuration of this installation, from the read-only "Info.json" among the program's
    // resources. Never from the user's configuration or the environment: it names the trusted keys.
    static ReleaseConfiguration installed();

    // The trimmed text when it is an https link with a host and without user or password, and
    // holds no unexpanded "$(" placeholder; else absent.
    static std::optional<std::string> validatedLink(std::string_view text);

    // The validated link at the key when its value is text.
    static std::optional<std::string> link(std::string_view key, const Json& info);

    // "Version 1.4.2 (87)".
    std::string versionDescription() const;

    // The field names of the configured links whose host is a placeholder, in field order.
    std::vector<std::string> placeholderLinkNames() const;

    // Whether the link has no host, or a host reserved for examples and documentation.
    static bool isPlaceholderLink(std::string_view url);
};

void to_json(Json& json, const ReleaseConfiguration& configuration);
void from_json(const Json& json, ReleaseConfiguration& configuration);

} // namespace sorvik
