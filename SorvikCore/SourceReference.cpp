/*
 * Reads and writes cited sources as JSON and derives two facts from a link: the key of its
 * publishing place and whether it is https. Decoding and both derivations rely on linkParts, which
 * parses the text anew on each call. Decoding rejects a link that does not parse, but a source
 * built in code may hold one, so the derivations handle that case too.
 */
#include "SorvikCore/SourceReference.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <uriparser/Uri.h>

namespace sorvik {

namespace {

// The parts of a link that identify and secure it. A text that is no URI reference parses to none.
struct LinkParts {
    std::string scheme;
    std::string host;
    std::string path;
};

// The parser's ranges point into the parsed text, so they are copied out. An absent part has a
// null start and gives an empty string.
std::string range(const UriTextRangeA& text) {
    return text.first ? std::string(text.first, text.afterLast) : std::string();
}

std::optional<LinkParts> linkParts(const std::string& text) {
    UriUriA uri;
    const char* error = nullptr;
    if (uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &error) != URI_SUCCESS)
        return std::nullopt;
    LinkParts parts{range(uri.scheme), range(uri.hostText), {}};
    // With an authority the path is absolute even though the parser does not mark it so.
    const bool rooted = uri.absolutePath || uri.hostText.first != nullptr;
    for (const auto* segment = uri.pathHead; segment; segment = segment->next) {
        // A slash goes before each segment except the first of a relative path: "x/y" stays "x/y",
        // while "/x/y" keeps its leading slash.
        if (rooted || segment != uri.pathHead)
            parts.path.push_back('/');
        parts.path += text::percentDecoded(range(segment->text));
    }
    if (rooted && parts.path.empty() && uri.absolutePath)
        parts.path = "/";
    // Releases the segment list, so the parts must have been copied by now.
    uriFreeUriMembersA(&uri);
    return parts;
}

} // namespace

std::string SourceReference::independenceKey() const {
    const auto parts = linkParts(url);
    if (!parts)
        return {};
    auto host = text::lowercased(parts->host);
    if (host.starts_with("www."))
        host.erase(0, 4);
    auto path = text::lowercased(parts->path);
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    // Keys are counted as distinct texts, and texts are equal when canonically equivalent.
    return text::canonical(host + path);
}

bool SourceReference::hasSecureLink() const {
    const auto parts = linkParts(url);
    // Schemes are case-insensitive, so "HTTPS" counts as well.
    return parts && text::lowercased(parts->scheme) == "https" && !parts->host.empty();
}

std::string title(SourceReference::Usage usage) {
    switch (usage) {
    case SourceReference::Usage::summarized:
        return L10n::string("source.usage.summarized", "Summarized by Sorvik");
    case SourceReference::Usage::linkOnly:
        return L10n::string("source.usage.linkOnly", "Link only \u2014 content not reused");
    }
    return {};
}

void to_json(Json& json, SourceReference::Usage usage) {
    json = rawValue(usage);
}

void from_json(const Json& json, SourceReference::Usage& usage) {
    usage = sourceUsageTable.decode(json::decode<std::string>(json));
}

void to_json(Json& json, const SourceReference& source) {
    json = Json{
        {"id", source.id},       {"title", source.title},
        {"url", source.url},     {"publisher", source.publisher},
        {"tier", source.tier},   {"retrievedAt", source.retrievedAt},
        {"usage", source.usage},
    };
    json::putOptional(json, "publishedAt", source.publishedAt);
    json::putOptional(json, "attributionText", source.attributionText);
    json::putOptional(json, "licenseText", source.licenseText);
}

void from_json(const Json& json, SourceReference& source) {
    json::requireObject(json, "SourceReference");
    auto url = json::required<std::string>(json, "url");
    // Only the syntax is checked: a relative reference passes too, and hasSecureLink judges scheme
    // and host.
    if (!linkParts(url))
        throw DecodingError("key \"url\": invalid URL");
    // The whole value is built before it is assigned, so a missing or malformed key throws and
    // leaves the target as it was.
    source = SourceReference{
        .id = json::required<Uuid>(json, "id"),
        .title = json::required<std::string>(json, "title"),
        .url = std::move(url),
        .publisher = json::required<std::string>(json, "publisher"),
        .tier = json::required<EvidenceTier>(json, "tier"),
        .publishedAt = json::optional<Date>(json, "publishedAt"),
        .retrievedAt = json::required<Date>(json, "retrievedAt"),
        .attributionText = json::optional<std::string>(json, "attributionText"),
        .licenseText = json::optional<std::string>(json, "licenseText"),
        .usage = json::valueOr(json, "usage", SourceReference::Usage::summarized),
    };
}

} // namespace sorvik
