// The explorer list's remembered column widths: what a save writes comes back, and a file that is
// damaged or holds widths no screen could show gives no width it cannot stand behind.
#include "Sorvik/Explorer/SavedColumnWidths.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct SavedColumnWidthsTest : ::testing::Test {
    FixtureBuilder fixture{"SavedColumnWidths"};
    // Built from the fixture, which therefore has to be declared first.
    std::string path = fixture.path("defaults/explorerColumnWidths.json");

    // A stream does not create missing folders, so the folder comes first. The temporary stream
    // closes at the end of its statement, so the file is complete before a load.
    void write(const std::string& text) {
        std::filesystem::create_directories(fixture.path("defaults"));
        std::ofstream(path) << text;
    }
};

TEST_F(SavedColumnWidthsTest, WhatIsSavedComesBackAndNothingBeforeTheFirstSave) {
    SavedColumnWidths widths(path);
    EXPECT_TRUE(widths.load().empty());
    widths.save({{"size", 132}, {"safety", 171}});
    // A new object on the same path, so the widths must come from the file and not from memory.
    EXPECT_EQ(SavedColumnWidths(path).load(), (SavedColumnWidths::Widths{{"safety", 171}, {"size", 132}}));
}

TEST_F(SavedColumnWidthsTest, OnlyWholeWidthsAScreenCanShowAreRead) {
    // A bad entry costs just itself: 8000 is kept beside a refused 8001, and 101 is kept beside a
    // string, a fraction and a null.
    const struct {
        const char* stored;
        SavedColumnWidths::Widths read;
    } cases[] = {
        {R"({"size": 90, "items": 0, "share": -4})", {{"size", 90}}},
        {R"({"size": 8000, "safety": 8001})", {{"size", 8000}}},
        {R"({"size": "90", "safety": 12.5, "items": null, "category": 101})", {{"category", 101}}},
        {R"({"size": 99999999999999})", {}},
    };
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        write(stored);
        EXPECT_EQ(SavedColumnWidths(path).load(), read);
    }
}

TEST_F(SavedColumnWidthsTest, ADamagedFileGivesNoWidthsAndIsMovedAsideBeforeTheNextSave) {
    // The first is not JSON; the other two are valid JSON but no object.
    for (const auto* damaged : {"{not json", "[1, 2]", "\"size\""}) {
        SCOPED_TRACE(damaged);
        write(damaged);
        SavedColumnWidths widths(path);
        EXPECT_TRUE(widths.load().empty());
        widths.save({{"size", 100}});
        EXPECT_EQ(SavedColumnWidths(path).load(), (SavedColumnWidths::Widths{{"size", 100}}));
        bool asideFound = false;
        for (const auto& entry : std::filesystem::directory_iterator(fixture.path("defaults")))
            asideFound = asideFound || entry.path().filename().string().find(".bad-") != std::string::npos;
        EXPECT_TRUE(asideFound);
        // Clears the file moved aside in this round, which would otherwise satisfy the search in
        // the next.
        std::filesystem::remove_all(fixture.path("defaults"));
    }
}

} // namespace
} // namespace sorvik
