/*
 * Turns a path into a search request by redacting it and joining the remaining terms into the
 * query.
 */
#include "SorvikKnowledge/CommunitySearchQueryBuilder.hpp"

#include "SorvikCore/Text.hpp"

namespace sorvik {

CommunitySearchRequest
CommunitySearchQueryBuilder::makeRequest(std::string_view path,
                                         CommunitySearchDestination destination) const {
    auto result = redactor.redact(path);
    // The originalPath field still holds the path as given, unredacted; the query is made from the
    // redactor's terms.
    return CommunitySearchRequest{.originalPath = std::string(path),
                                  .genericPattern = std::move(result.genericPattern),
                                  .query = text::joined(result.terms, " "),
                                  .redactions = std::move(result.redactions),
                                  .destination = destination};
}

} // namespace sorvik
