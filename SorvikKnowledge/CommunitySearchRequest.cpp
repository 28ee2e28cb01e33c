/*
 * Turns a prepared search into a browser link and into the texts shown beside it. searchURL trims
 * the query, appends the destination's site filter, encodes the whole and returns the link only
 * when the link policy accepts it. The explanation takes its host from the same constant as the
 * link, so the two cannot name different services.
 */
#include "SorvikKnowledge/CommunitySearchRequest.hpp"

#include "SorvikCore/ExternalLinkPolicy.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <uriparser/Uri.h>

namespace sorvik {

namespace {

// Everything outside the unreserved characters percent-encoded, a space as "%20"; line breaks are
// encoded as they are. uriparser stops at a NUL byte, so each one is encoded here.
std::string queryEncoded(std::string_view value) {
    std::string encoded;
    for (;;) {
        const auto piece = value.substr(0, value.find('\0'));
        // One byte grows to at most three characters, as "/" does to "%2F"; the extra one holds
        // the terminator uriparser writes.
        std::string escaped(piece.size() * 3 + 1, '\0');
        const char* end =
            uriEscapeExA(piece.data(), piece.data() + piece.size(), escaped.data(), URI_FALSE, URI_FALSE);
        encoded.append(escaped.data(), static_cast<std::size_t>(end - escaped.data()));
        // The piece is the whole rest only when no NUL was found: "a", NUL, "b" gives "a", then
        // "%00", then "b".
        if (piece.size() == value.size())
            return encoded;
        encoded += "%00";
        value.remove_prefix(piece.size() + 1);
    }
}

} // namespace

std::optional<std::string> CommunitySearchRequest::searchURL() const {
    auto text = text::trimmed(query);
    if (text.empty())
        return std::nullopt;
    // The filter joins only after the blank check, so a filter alone never becomes a search.
    if (const auto filter = siteFilter(destination)) {
        text += ' ';
        text += *filter;
    }
    auto link = "https://" + std::string(searchHost) + "/?q=" + queryEncoded(text);
    if (!link.starts_with("https:") || !ExternalLinkPolicy::isAllowed(link))
        return std::nullopt;
    return link;
}

std::string CommunitySearchRequest::explanation() const {
    return L10n::format(
        "search.explanation",
        "Sorvik will open your browser at %@ and search for the text below. That text is all "
        "that is sent \u2014 no full path, no file names, no file contents and nothing from the "
        "scan. The search happens in your browser, and its results never change what Sorvik "
        "recommends.",
        {std::string(searchHost)});
}

std::vector<std::string> CommunitySearchRequest::redactionSummary() const {
    if (redactions.empty())
        return {L10n::string("search.noRedactions",
                             "This location contains nothing personal, so nothing had to be removed.")};
    // Keeps the order of the redactions; equal lines are not merged.
    std::vector<std::string> lines;
    for (const auto& redaction : redactions)
        lines.push_back(redaction.summary());
    return lines;
}

} // namespace sorvik
