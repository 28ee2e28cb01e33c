/*
 * Checks how a path becomes a community search: makeRequest replaces the personal parts, forms the
 * search words from what is left and counts what it removed. The request keeps the full path, so
 * the finished link is searched for personal parts on its own. A system folder needs no removal,
 * and the summary then says so.
 */
#include "SorvikKnowledge/CommunitySearchQueryBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Destination = CommunitySearchDestination;
using Kind = PathRedactor::Redaction::Kind;

TEST(CommunitySearchQueryBuilder, SendsOnlyTheRedactedTerms) {
    const CommunitySearchQueryBuilder builder{PathRedactor("/home/me", {}, "me")};
    const std::string path = "/home/me/Projects/Atlas/build/output.log";
    const auto made = builder.makeRequest(path, Destination::reddit);
    EXPECT_EQ(made.originalPath, path);
    EXPECT_EQ(made.genericPattern, "~/<name>/<name>/build/<file>.log");
    EXPECT_EQ(made.query, "Linux build log file safe to delete");
    // The counts follow the pattern: output becomes the file placeholder, Projects and Atlas two
    // name placeholders, and the home folder, shortened to a tilde, holds the one user name.
    EXPECT_EQ(made.redactions,
              (std::vector<PathRedactor::Redaction>{
                  {Kind::fileName, 1}, {Kind::projectOrFolderName, 2}, {Kind::userName, 1}}));
    EXPECT_EQ(made.destination, Destination::reddit);

    const auto link = made.searchURL();
    ASSERT_TRUE(link);
    for (const char* personal : {"home", "me/", "Projects", "Atlas", "output"})
        EXPECT_EQ(link->find(personal), std::string::npos) << personal;
}

TEST(CommunitySearchQueryBuilder, ReportsThatNothingWasRemovedFromASystemPlace) {
    const CommunitySearchQueryBuilder builder{PathRedactor("/home/me")};
    const auto made = builder.makeRequest("/Library/Fonts", Destination::web);
    EXPECT_EQ(made.query, "Linux Fonts safe to delete");
    EXPECT_EQ(
        made.redactionSummary(),
        (std::vector<std::string>{"This location contains nothing personal, so nothing had to be removed."}));
}

} // namespace
} // namespace sorvik
