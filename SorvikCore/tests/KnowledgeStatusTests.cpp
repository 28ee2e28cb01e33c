/*
 * Ties each status to its title, its exact JSON name and its position in allCases(), with one loop
 * checking every row.
 */
#include "SorvikCore/KnowledgeStatus.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(KnowledgeStatus, HasTitlesAndExactNames) {
    const struct {
        KnowledgeStatus status;
        // Titles are display text and need not follow the names: disputed is shown as "Sources
        // disagree" and deprecated as "Outdated", while JSON carries only the name.
        const char *name, *title;
    } cases[] = {
        {KnowledgeStatus::draft, "draft", "Draft"},
        {KnowledgeStatus::verified, "verified", "Verified"},
        {KnowledgeStatus::disputed, "disputed", "Sources disagree"},
        {KnowledgeStatus::deprecated, "deprecated", "Outdated"},
    };
    std::size_t position = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(knowledgeStatusTable.allCases()[position++], c.status);
        EXPECT_EQ(title(c.status), c.title);
        EXPECT_EQ(Json(c.status), Json(c.name));
        EXPECT_EQ(json::decode<KnowledgeStatus>(Json(c.name)), c.status);
    }
    EXPECT_THROW(json::decode<KnowledgeStatus>(Json("Verified")), DecodingError);
}

} // namespace
} // namespace sorvik
