// The information dictionary: whatever Info.json holds, the release configuration is read without
// failing, and only validated links are configured.
#include "SorvikCore/ReleaseConfiguration.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    Json info;
    try {
        info = json::parse(fuzz::text(data, size));
    } catch (const DecodingError&) {
        return 0;
    }
    if (!info.is_object())
        return 0;
    const auto configuration = ReleaseConfiguration::fromInfoDictionary(info);
    for (const auto& link :
         {configuration.supportURL, configuration.websiteURL, configuration.privacyURL,
          configuration.releaseNotesURL, configuration.downloadURL, configuration.contactURL})
        fuzz::require(!link || ReleaseConfiguration::validatedLink(*link) == link,
                      "configured links are valid");
    configuration.versionDescription();
    configuration.placeholderLinkNames();
    return 0;
}
