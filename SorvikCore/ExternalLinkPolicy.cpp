#include "SorvikCore/ExternalLinkPolicy.hpp"

#include "SorvikCore/ReleaseConfiguration.hpp"

namespace sorvik::ExternalLinkPolicy {

bool isAllowed(std::string_view url) {
    // The link is opened as given, so it must be exactly what validation would give back.
    const auto validated = ReleaseConfiguration::validatedLink(url);
    return validated && *validated == url;
}

} // namespace sorvik::ExternalLinkPolicy
