// Prepares the community search about a place: its path goes through the redactor, and only the
// redactor's search terms become the query.
#pragma once

#include "SorvikKnowledge/CommunitySearchRequest.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"

#include <string_view>

namespace sorvik {

struct CommunitySearchQueryBuilder {
    PathRedactor redactor;

    CommunitySearchRequest makeRequest(std::string_view path, CommunitySearchDestination destination) const;
};

} // namespace sorvik
