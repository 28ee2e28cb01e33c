#include "SorvikCore/ExternalLinkPolicy.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

TEST(ExternalLinkPolicy, AllowsOnlyPlainHttpsLinks) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"https://sorvik.test/help", true},
        {"HTTPS://sorvik.test", true},
        {"https://www.google.com/search?q=%22Library%2FCaches%22", true},
        // The policy does not care about placeholder hosts.
        {"https://sorvik.invalid/", true},
        {"https://www.example.com/", true},
        {"https://user@sorvik.test/", false},
        {"https://user:secret@sorvik.test/", false},
        {"http://sorvik.test/", false},
        {"file:///home/someone/.ssh/id_ed25519", false},
        {"mailto:someone@sorvik.test", false},
        {"javascript:alert(1)", false},
        {"https:///nohost", false},
        {"https://$(HOST)/", false},
        {"", false},
        // What would be opened is the text itself, so text around a link is refused.
        {" https://sorvik.test/", false},
        {"https://sorvik.test/\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExternalLinkPolicy::isAllowed(c.url), c.allowed) << c.url;
}

} // namespace
} // namespace sorvik
