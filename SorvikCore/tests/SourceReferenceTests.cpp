/*
 * Checks how a source reference is stored as JSON and what is derived from its link. Two builders
 * supply a reference with just the required fields and one with everything set; tests copy these,
 * alter one part and compare. Reading refuses missing or malformed required fields, but tolerates
 * unknown keys, null optional fields and an absent usage. The link tests cover the key used to
 * compare sources and the test for a secure link.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/SourceReference.hpp"

#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

// Sets no usage or optional field, so tests that start here also exercise the defaults.
SourceReference minimal() {
    return SourceReference{.id = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"),
                           .title = "Caches",
                           .url = "https://developer.example.com/docs/caches",
                           .publisher = "Example",
                           .tier = EvidenceTier::vendorDocumentation,
                           .retrievedAt = Date{700000000}};
}

SourceReference full() {
    auto source = minimal();
    // Negative and fractional, so that losing the sign or the half would show up in the round
    // trip.
    source.publishedAt = Date{-86400.5};
    source.attributionText = "By someone";
    source.licenseText = "CC BY 4.0";
    // Differs from the value that an absent usage is read as, so a lost usage cannot go unnoticed.
    source.usage = SourceReference::Usage::linkOnly;
    return source;
}

TEST(SourceReference, RoundTripsWithItsExactKeys) {
    // Usage is written even when it was not set, whereas unset optional fields are left out
    // entirely.
    const std::set<std::string> always{"id", "title", "url", "publisher", "tier", "retrievedAt", "usage"};
    auto all = always;
    all.insert({"publishedAt", "attributionText", "licenseText"});
    const struct {
        const char* name;
        SourceReference source;
        std::set<std::string> keys;
    } cases[] = {{"minimal", minimal(), always}, {"full", full(), all}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json written = c.source;
        EXPECT_EQ(keysOf(written), c.keys);
        // Passes through text as well, so number formatting and escaping are covered along with
        // the conversion to Json.
        EXPECT_EQ(json::decode<SourceReference>(json::parse(written.dump())), c.source);
    }
    const Json written = full();
    EXPECT_EQ(written["id"], "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(written["tier"], "vendorDocumentation");
    EXPECT_EQ(written["usage"], "linkOnly");
    EXPECT_EQ(written["url"], "https://developer.example.com/docs/caches");
    EXPECT_EQ(written["publishedAt"], -86400.5);
}

TEST(SourceReference, ReadingIsStrictExceptForUsage) {
    const Json valid = full();
    auto withoutUsage = valid;
    withoutUsage.erase("usage");
    // Older or shorter records may lack this key; its absence means summarized, although a wrong
    // value is refused below.
    EXPECT_EQ(json::decode<SourceReference>(withoutUsage).usage, SourceReference::Usage::summarized);
    auto withNulls = valid;
    // For an optional field null means the same as a missing key.
    withNulls["publishedAt"] = nullptr;
    withNulls["licenseText"] = nullptr;
    const auto read = json::decode<SourceReference>(withNulls);
    EXPECT_FALSE(read.publishedAt);
    EXPECT_FALSE(read.licenseText);
    auto withExtra = valid;
    withExtra["unknown"] = 1;
    EXPECT_EQ(json::decode<SourceReference>(withExtra), full());

    // Each row spoils one key of the valid object. Optional fields have no null row because null
    // is accepted for them, but a value of the wrong type is still an error. Enum names must match
    // in case.
    const JsonFault faults[] = {
        {"id", nullptr},
        {"title", nullptr},
        {"url", nullptr},
        {"publisher", nullptr},
        {"tier", nullptr},
        {"retrievedAt", nullptr},
        {"id", "not-a-uuid"},
        {"title", 3},
        {"url", "not a link"},
        {"tier", "VendorDocumentation"},
        {"usage", "LinkOnly"},
        {"usage", 1},
        {"publishedAt", "yesterday"},
        {"attributionText", false},
        {"retrievedAt", "2024-01-01"},
    };
    expectFaultsRefused<SourceReference>(valid, faults);
    EXPECT_THROW(json::decode<SourceReference>(Json::array()), DecodingError);
}

TEST(SourceReference, IndependenceKeyIgnoresSchemeWwwCaseAndTrailingSlashes) {
    const struct {
        const char* url;
        const char* key;
    } cases[] = {
        {"https://WWW.Example.COM/Docs", "example.com/docs"},
        {"http://www.example.com:8080/docs?x=1#top", "example.com/docs"},
        {"https://example.com/Docs//", "example.com/docs"},
        {"https://example.com/", "example.com/"},
        {"https://example.com", "example.com"},
        {"https://www2.example.com/a", "www2.example.com/a"},
        {"https://docs.www.example.com/a", "docs.www.example.com/a"},
        {"https://www.www.example.com/a", "www.example.com/a"},
        {"https://example.com/caf%C3%A9%20Menu", "example.com/caf\xC3\xA9 menu"},
        // Keys are compared as texts, so a decomposed letter is given in its composed form.
        {"https://example.com/Cafe%CC%81", "example.com/caf\xC3\xA9"},
        {"https://example.com/a%2Fb", "example.com/a/b"},
        {"mailto:someone@example.com", "someone@example.com"},
        {"not a link", ""},
    };
    for (const auto& c : cases) {
        auto source = minimal();
        source.url = c.url;
        EXPECT_EQ(source.independenceKey(), c.key) << c.url;
    }
}

TEST(SourceReference, SecureLinkNeedsHttpsAndAHost) {
    const struct {
        const char* url;
        bool secure;
    } cases[] = {
        {"HTTPS://example.com/a", true},
        {"https://example.com", true},
        {"http://example.com/a", false},
        {"https:///a", false},
        {"https:a", false},
        {"/just/a/path", false},
        {"not a link", false},
    };
    for (const auto& c : cases) {
        auto source = minimal();
        source.url = c.url;
        EXPECT_EQ(source.hasSecureLink(), c.secure) << c.url;
    }
}

TEST(SourceReference, UsageHasTitlesAndExactNames) {
    EXPECT_EQ(title(SourceReference::Usage::summarized), "Summarized by Sorvik");
    EXPECT_EQ(title(SourceReference::Usage::linkOnly), "Link only \xE2\x80\x94 content not reused");
    EXPECT_EQ(sourceUsageFromRawValue("linkOnly"), SourceReference::Usage::linkOnly);
    EXPECT_EQ(sourceUsageFromRawValue("LinkOnly"), std::nullopt);
}

} // namespace
} // namespace sorvik
