/*
 * Checks what a context derives from a location and an optional listed name: display name,
 * extension, parent folder name and the later modification date. Each test loops over a table and
 * builds a fresh context per row, so no state carries over between rows.
 */
#include "SorvikClassification/ClassificationContext.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Home components are lower case although the paths say /Users/Ann, while the names expected back
// keep their original case.
const std::vector<std::string> home{"users", "ann"};

TEST(ClassificationContext, NameAndExtensionComeFromTheNameOrThePath) {
    struct Case {
        std::string path;
        std::optional<std::string> name;
        std::string expectedName, extension;
    };
    // The extension is the lower-cased text after the last dot; a lone leading dot or a trailing
    // dot gives none. A listed name replaces the path's last component, so stored-name listed as
    // Listed.PDF yields pdf.
    const std::vector<Case> cases{
        {"/Users/Ann/Archive.TAR.GZ", std::nullopt, "Archive.TAR.GZ", "gz"},
        {"/Users/Ann/.profile", std::nullopt, ".profile", ""},
        {"/Users/Ann/Project.xcodeproj", std::nullopt, "Project.xcodeproj", "xcodeproj"},
        {"/Users/Ann/Makefile", std::nullopt, "Makefile", ""},
        {"/Users/Ann/x/", std::nullopt, "x", ""},
        {"/", std::nullopt, "/", ""},
        {"/Users/Ann/stored-name", "Listed.PDF", "Listed.PDF", "pdf"},
        {"/Users/Ann/trailing.", std::nullopt, "trailing.", ""},
    };
    for (const auto& c : cases) {
        const ClassificationContext context(ClassificationLocation(c.path, home), c.name);
        EXPECT_EQ(context.name, c.expectedName) << c.path;
        EXPECT_EQ(context.fileExtension, c.extension) << c.path;
    }
}

TEST(ClassificationContext, LatestModificationIsTheLaterDate) {
    const Date now{800'000'000};
    const auto twoDaysAgo = now.adding(-2 * 86400);
    const auto anHourAgo = now.adding(-3600);
    struct Case {
        std::optional<Date> modified, newest, latest;
    };
    // A missing date does not hide the other one; with both missing there is no result.
    const std::vector<Case> cases{
        {twoDaysAgo, anHourAgo, anHourAgo},         {anHourAgo, twoDaysAgo, anHourAgo},
        {twoDaysAgo, std::nullopt, twoDaysAgo},     {std::nullopt, anHourAgo, anHourAgo},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ClassificationContext context(ClassificationLocation("/Users/Ann/x", home));
        context.modified = c.modified;
        context.newestModified = c.newest;
        EXPECT_EQ(context.latestModification(), c.latest);
    }
}

TEST(ClassificationContext, ParentNameIsTheHoldingFolder) {
    // Root is its own parent, whereas an empty path gives an empty name.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/Users/Ann/Downloads/Tool.dmg", "Downloads"},
        {"/Users/Ann/Downloads", "Ann"},
        {"/Applications", "/"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(ClassificationContext(ClassificationLocation(path, home)).parentName(), parent) << path;
}

} // namespace
} // namespace sorvik
