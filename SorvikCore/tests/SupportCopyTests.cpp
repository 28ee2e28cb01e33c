/*
 * Pins the English wording of the support texts. A table pairs SupportCopy functions with their
 * string keys and expected texts, and one loop checks the wording twice, through the function and
 * through a direct L10n lookup.
 */
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/SupportCopy.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

TEST(SupportCopy, TextsComeFromTheirKeysWithTheEnglishDefaults) {
    struct Case {
        std::function<std::string()> text;
        const char* key;
        const char* english;
    };
    const std::vector<Case> cases{
        {SupportCopy::title, "support.title", "Support development"},
        {SupportCopy::message, "support.message",
         "Sorvik is free and has no locked features. If it helped you understand or clean up this computer, "
         "you can optionally support its development."},
        {SupportCopy::shortMessage, "support.short",
         "Sorvik is free and has no locked features. If it helped you, you can optionally support "
         "development."},
        {SupportCopy::footnote, "support.footnote",
         "Opens in your browser. Support is optional and does not unlock anything."},
        {SupportCopy::notConfigured, "support.notConfigured",
         "A support link has not been configured for this build."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text(), c.english) << c.key;
        // The fallback differs from the expected text on purpose: if the key had no entry, the
        // lookup would return "(not in the table)" and the comparison would fail instead of
        // passing on a matching default.
        EXPECT_EQ(L10n::string(c.key, "(not in the table)"), c.english) << c.key;
    }
    EXPECT_EQ(L10n::string("release.version", "(not in the table)"), "Version %@ (%@)");
}

} // namespace
} // namespace sorvik
