// The knowledge pack shipped with the program: it is found among the resources, reads, and passes
// validation without a single issue.
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackValidator.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(BuiltInKnowledgePackTests, IsFoundAmongTheResourcesAndValidatesClean) {
    const auto path = KnowledgeLoader::bundledPackPath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->ends_with("/resources/SorvikKnowledge/KnowledgePack.json"));
    const auto pack = KnowledgePack::decoded(KnowledgeLoader::bundledPackData());
    EXPECT_FALSE(pack.entries.empty());
    EXPECT_EQ(pack.formatVersion, KnowledgePack::currentFormatVersion);
    for (const auto& issue : KnowledgePackValidator::validate(pack, pack.createdAt.adding(86'400)))
        ADD_FAILURE() << issue.id();
}

TEST(BuiltInKnowledgePackTests, LoadsEveryEntryToday) {
    // Staleness warnings are expected once entries pass their re-check date; errors never.
    const auto report = KnowledgeLoader::loadBundled(Date::now());
    EXPECT_EQ(report.failures, std::vector<std::string>{});
    EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::bundled);
    EXPECT_EQ(report.base.entryCount(), report.base.pack().entries.size());
}

} // namespace
} // namespace sorvik
