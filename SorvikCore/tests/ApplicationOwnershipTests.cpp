/*
 * Checks how application ownership records and the names of their sources go to JSON and back.
 * Names are held against fixed texts, so a renamed or reordered source fails here. Reading is
 * strict about required fields, types and letter case, but takes null for an absent optional flag
 * and passes over unknown keys.
 */
#include "SorvikCore/ApplicationOwnership.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Source = ApplicationOwnership::Source;

TEST(ApplicationOwnership, SourcesAreStoredByTheirCaseNames) {
    // The order of the rows counts, because allCases() is compared with them index by index.
    const std::vector<std::pair<Source, std::string_view>> table{
        {Source::rule, "rule"},
        {Source::bundleIdentifier, "bundleIdentifier"},
        {Source::applicationBundle, "applicationBundle"},
        {Source::quarantine, "quarantine"},
        {Source::downloadSource, "downloadSource"},
    };
    const auto all = ApplicationOwnership::sourceNames.allCases();
    // An assertion rather than an expectation: with fewer sources than rows, the loop would read
    // past the end of `all`.
    ASSERT_EQ(all.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& [source, text] = table[i];
        EXPECT_EQ(all[i], source) << text;
        EXPECT_EQ(ApplicationOwnership::sourceNames.name(source), text);
        EXPECT_EQ(ApplicationOwnership::sourceNames.parse(text), source);
        const Json json = ApplicationOwnership{"App", {}, {}, {}, source};
        EXPECT_EQ(json.at("source"), text);
        EXPECT_EQ(json.get<ApplicationOwnership>().source, source);
    }
    // Near misses: other letter case, an empty text, and "download", which is only the beginning
    // of a valid name.
    for (const char* text : {"Rule", "bundleidentifier", "QUARANTINE", "", "download"})
        EXPECT_EQ(ApplicationOwnership::sourceNames.parse(text), std::nullopt) << text;
}

TEST(ApplicationOwnership, AbsentValuesAreLeftOutAndReadBack) {
    // The last case tells false from absent: its isInstalled is false and must still be written,
    // while isRunning has no value and must not be.
    const std::vector<ApplicationOwnership> cases{
        {"Fixture", {}, {}, {}, Source::rule},
        {"Fixture", "org.sorvik.Fixture", true, false, Source::applicationBundle},
        {"", {}, false, {}, Source::downloadSource},
    };
    for (const auto& ownership : cases) {
        const Json json = ownership;
        EXPECT_EQ(json.get<ApplicationOwnership>(), ownership) << json;
        EXPECT_EQ(json.contains("bundleIdentifier"), ownership.bundleIdentifier.has_value());
        EXPECT_EQ(json.contains("isInstalled"), ownership.isInstalled.has_value());
        EXPECT_EQ(json.contains("isRunning"), ownership.isRunning.has_value());
    }
    // Comparing the whole text shows that absent values are not written as null and that no other
    // key is added.
    EXPECT_EQ(Json(cases[0]).dump(), R"({"displayName":"Fixture","source":"rule"})");
}

TEST(ApplicationOwnership, ReaderIsStrict) {
    // All ten texts are well-formed JSON, so it is their content that has to be refused. A source
    // is not accepted by number either, only by its exact name.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"missing name", R"({"source": "rule"})"},
        {"missing source", R"({"displayName": "App"})"},
        {"null source", R"({"displayName": "App", "source": null})"},
        {"source in other letter case", R"({"displayName": "App", "source": "Rule"})"},
        {"unknown source", R"({"displayName": "App", "source": "guess"})"},
        {"source as number", R"({"displayName": "App", "source": 0})"},
        {"name as number", R"({"displayName": 1, "source": "rule"})"},
        {"flag as text", R"({"displayName": "App", "source": "rule", "isRunning": "yes"})"},
        {"identifier as list", R"({"displayName": "App", "source": "rule", "bundleIdentifier": ["a"]})"},
        {"not an object", R"(["App", "rule"])"},
    };
    for (const auto& [label, text] : cases)
        EXPECT_THROW(json::parse(text).get<ApplicationOwnership>(), DecodingError) << label;

    // The null flag reads as absent and the unknown "confidence" is ignored, which leaves a record
    // with just a name and a source.
    const auto lenientAboutTheRest = json::parse(
        R"({"displayName": "App", "source": "quarantine", "isInstalled": null, "confidence": 0.5})");
    EXPECT_EQ(lenientAboutTheRest.get<ApplicationOwnership>(),
              (ApplicationOwnership{"App", {}, {}, {}, Source::quarantine}));
}

} // namespace
} // namespace sorvik
