// A prepared web search about a place on disk: the redacted query that may leave the computer, where
// to search, and the texts that tell the user what is sent and what was removed. The program never
// sends it; the user's browser opens its link.
#pragma once

#include "SorvikKnowledge/CommunitySearchDestination.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct CommunitySearchRequest {
    // The web search service, named in the link and in the explanation.
    static constexpr std::string_view searchHost = "duckduckgo.com";

    // Shown to the user only; never part of the link.
    std::string originalPath{};
    std::string genericPattern{};
    // The redactor's terms joined with spaces, or the user's edit of them.
    std::string query{};
    std::vector<PathRedactor::Redaction> redactions{};
    CommunitySearchDestination destination = CommunitySearchDestination::web;

    // "https://<searchHost>/?q=" followed by the trimmed query and the destination's site filter,
    // every character but the unreserved ones of RFC 3986 percent-encoded, so nothing typed can add
    // a parameter or a fragment. None when the query is blank.
    std::optional<std::string> searchURL() const;
    std::string explanation() const;
    // One line per redaction, or the single line that nothing had to be removed.
    std::vector<std::string> redactionSummary() const;

    friend bool operator==(const CommunitySearchRequest&, const CommunitySearchRequest&) = default;
};

} // namespace sorvik
