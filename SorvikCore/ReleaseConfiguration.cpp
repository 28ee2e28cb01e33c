/*
 * Builds the application's release details (names, version, links, knowledge pack keys) from an
 * info dictionary in JSON, with a fallback where a name or version is missing. Links are admitted
 * only through validatedLink, so an unusable one ends up absent rather than failing the whole
 * configuration. One table of link fields drives the reading, the JSON conversion and the search
 * for placeholder links, which keeps the three in step.
 */
#include "SorvikCore/ReleaseConfiguration.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Resources.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <uriparser/Uri.h>

namespace sorvik {

namespace {

// 1 MiB, the size limit handed to readRegularFile for the info file.
constexpr std::size_t infoDictionaryLimit = 1024 * 1024;

// Ties a link's JSON name and info dictionary key to the member that stores it. The pointer to
// member lets one loop read or write the field on any configuration.
struct LinkField {
    std::string_view name;
    std::string_view key;
    std::optional<std::string> ReleaseConfiguration::*member;
};

using Keys = ReleaseConfiguration::InfoKey;

// A new link needs its row here to be loaded, written, read back and checked for placeholders. The
// order is also that of placeholderLinkNames.
constexpr std::array<LinkField, 6> linkFields{{
    {"supportURL", Keys::supportURL, &ReleaseConfiguration::supportURL},
    {"websiteURL", Keys::websiteURL, &ReleaseConfiguration::websiteURL},
    {"privacyURL", Keys::privacyURL, &ReleaseConfiguration::privacyURL},
    {"releaseNotesURL", Keys::releaseNotesURL, &ReleaseConfiguration::releaseNotesURL},
    {"downloadURL", Keys::downloadURL, &ReleaseConfiguration::downloadURL},
    {"contactURL", Keys::contactURL, &ReleaseConfiguration::contactURL},
}};

// The parts of a link that the policy looks at.
struct LinkParts {
    std::string scheme;
    std::optional<std::string> host;
    bool hasUserInfo = false;
};

// The view points into the text that was parsed and is valid only as long as that text. A part the
// URI lacks has null pointers and gives an empty view.
std::string_view range(const UriTextRangeA& text) {
    if (text.first == nullptr || text.afterLast == nullptr)
        return {};
    return {text.first, static_cast<std::size_t>(text.afterLast - text.first)};
}

// RFC 3986 parsing; absent when the text is no URI reference.
std::optional<LinkParts> parseLink(std::string_view text) {
    UriUriA uri;
    const char* errorAt = nullptr;
    if (uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &errorAt) != URI_SUCCESS)
        return std::nullopt;
    LinkParts parts;
    parts.scheme = std::string(range(uri.scheme));
    // A missing host stays nullopt, apart from a host that is present but empty; callers check for
    // both.
    if (uri.hostText.first != nullptr)
        parts.host = std::string(range(uri.hostText));
    // An "@" with nothing before it still opens a user part.
    parts.hasUserInfo = uri.userInfo.first != nullptr;
    // The parts are already copied into strings, so they outlive both the parser's memory and the
    // source text.
    uriFreeUriMembersA(&uri);
    return parts;
}

// A value of another type counts as missing: a version given as the number 2 leads to the caller's
// fallback.
std::optional<std::string> textValue(const Json& info, std::string_view key) {
    const auto found = info.find(key);
    if (found == info.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// Cuts the list at commas, trims each piece and drops blank ones: "k1, k2,,k3 " gives k1, k2 and
// k3. Order and duplicates are kept.
std::vector<std::string> splitKeys(std::string_view list) {
    std::vector<std::string> keys;
    while (!list.empty()) {
        const auto comma = list.find(',');
        auto piece = list.substr(0, comma);
        // The last piece has no comma, and npos + 1 would wrap to 0 and start the same list again
        // without end, so the rest is emptied explicitly.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // Only spaces and tabs: a line break inside a key is kept and makes the key unusable.
        const auto first = piece.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        // A character other than blank exists here, so the backward search always finds one. For "
        // ab " first is 1 and last is 2, giving length 2.
        piece = piece.substr(first, piece.find_last_not_of(" \t") - first + 1);
        keys.emplace_back(piece);
    }
    return keys;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

// Anything but an object is treated as an empty one, so the second call cannot recurse again and
// every field takes its fallback.
ReleaseConfiguration ReleaseConfiguration::fromInfoDictionary(const Json& info) {
    if (!info.is_object())
        return fromInfoDictionary(Json::object());
    ReleaseConfiguration configuration;
    // The display name first; the plain bundle name only when that is missing or not text.
    configuration.productName =
        textValue(info, "CFBundleDisplayName").value_or(textValue(info, "CFBundleName").value_or("Sorvik"));
    configuration.version = textValue(info, "CFBundleShortVersionString").value_or("0.0.0");
    configuration.build = textValue(info, "CFBundleVersion").value_or("0");
    configuration.bundleIdentifier =
        textValue(info, "CFBundleIdentifier").value_or(std::string(placeholderBundleIdentifier));
    for (const auto& field : linkFields)
        configuration.*field.member = link(field.key, info);
    // Without a text value under this key the list keeps the member's initial value.
    if (const auto keys = textValue(info, InfoKey::knowledgeKeys))
        configuration.knowledgePackKeys = splitKeys(*keys);
    return configuration;
}

// Valid JSON that is not an object, such as an array, ends in the same empty object as a file that
// cannot be read or parsed.
Json ReleaseConfiguration::readInfoDictionary(const std::string& path) {
    try {
        auto info = json::parse(resources::readRegularFile(path, infoDictionaryLimit));
        if (info.is_object())
            return info;
    } catch (const std::exception&) {
        // Every failure leaves the fallbacks in force, with no trusted keys.
    }
    return Json::object();
}

ReleaseConfiguration ReleaseConfiguration::installed() {
    const auto path = resources::path("Info.json");
    return fromInfoDictionary(path ? readInfoDictionary(*path) : Json::object());
}

// Returns the trimmed text as written, not a normalised form, or nothing if any check fails. Text
// containing "$(", the start of an unexpanded build variable, must be turned away separately,
// because both characters are legal in a URI and would parse.
std::optional<std::string> ReleaseConfiguration::validatedLink(std::string_view candidate) {
    auto trimmed = text::trimmed(candidate);
    if (trimmed.empty() || trimmed.find("$(") != std::string::npos)
        return std::nullopt;
    const auto parts = parseLink(trimmed);
    // Schemes ignore case, so "HTTPS" passes. A relative reference has an empty scheme and is
    // refused here.
    if (!parts || text::lowercased(parts->scheme) != "https")
        return std::nullopt;
    if (!parts->host || parts->host->empty() || parts->hasUserInfo)
        return std::nullopt;
    return trimmed;
}

std::optional<std::string> ReleaseConfiguration::link(std::string_view key, const Json& info) {
    const auto value = info.is_object() ? textValue(info, key) : std::nullopt;
    return value ? validatedLink(*value) : std::nullopt;
}

std::string ReleaseConfiguration::versionDescription() const {
    return L10n::format("release.version", "Version %@ (%@)", {version, build});
}

// Absent links are not reported; only those present and judged placeholders are named.
std::vector<std::string> ReleaseConfiguration::placeholderLinkNames() const {
    std::vector<std::string> names;
    for (const auto& field : linkFields)
        if (const auto& url = this->*field.member; url && isPlaceholderLink(*url))
            names.emplace_back(field.name);
    return names;
}

// Text that does not parse or has no host counts as a placeholder too.
bool ReleaseConfiguration::isPlaceholderLink(std::string_view url) {
    // RFC 2606 reserves example.com for documentation and the .invalid top-level domain.
    static constexpr std::array<std::string_view, 2> documentationHosts{"example.com", "www.example.com"};
    const auto parts = parseLink(url);
    if (!parts || !parts->host || parts->host->empty())
        return true;
    const auto host = text::lowercased(*parts->host);
    // The leading dot in the suffixes keeps the match on whole labels: "docs.example.com" matches,
    // while "myexample.com" does not.
    return host == "invalid" || endsWith(host, ".invalid") ||
           std::find(documentationHosts.begin(), documentationHosts.end(), host) !=
               documentationHosts.end() ||
           endsWith(host, ".example.com");
}

void to_json(Json& json, const ReleaseConfiguration& configuration) {
    json = Json{{"productName", configuration.productName},
                {"version", configuration.version},
                {"build", configuration.build},
                {"bundleIdentifier", configuration.bundleIdentifier},
                {"knowledgePackKeys", configuration.knowledgePackKeys}};
    for (const auto& field : linkFields)
        json::putOptional(json, field.name, configuration.*field.member);
}

// Links may be missing, but the other fields are required. Both directions loop over linkFields by
// name, not by info dictionary key.
void from_json(const Json& json, ReleaseConfiguration& configuration) {
    json::requireObject(json, "ReleaseConfiguration");
    configuration.productName = json::required<std::string>(json, "productName");
    configuration.version = json::required<std::string>(json, "version");
    configuration.build = json::required<std::string>(json, "build");
    configuration.bundleIdentifier = json::required<std::string>(json, "bundleIdentifier");
    for (const auto& field : linkFields)
        configuration.*field.member = json::optional<std::string>(json, field.name);
    configuration.knowledgePackKeys = json::required<std::vector<std::string>>(json, "knowledgePackKeys");
}

} // namespace sorvik
