// A whole scan of the sample home through the scan engine: each place ends up with the verdict
// its built-in rule gives, as the inspector rebuilds it from the tree.
#include "ScanFixtures.hpp"
#include "SorvikScanner/NodeContextBuilder.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/SampleHomeVerdict.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(SampleHomeScan, EachPlaceOfTheScannedHomeGetsTheVerdictOfItsBuiltInRule) {
    FixtureBuilder fixture("SampleHomeScan");
    const auto now = Date::now();
    const auto sample = SampleHome::build(fixture, now);
    const auto home = sample.home().string();
    const auto engine = classificationEngineForFixture(home);
    // Every node kept, however small, so each place can be looked up.
    const auto scanned = testing::scan(home, testing::configuration(home), engine, BulkFileEnumerator(), now);
    const auto& tree = *scanned.tree;
    const NodeContextBuilder builder(engine);
    const auto inventory = SampleHomeVerdict::inventory();

    for (const auto& expected : SampleHomeVerdict::all()) {
        const auto id = tree.nodeIDForPath(home + "/" + expected.path);
        ASSERT_TRUE(id) << expected.path;
        const auto verdict = builder.classify(*id, tree, &inventory, nullptr, now);
        ASSERT_TRUE(verdict) << expected.path;
        EXPECT_EQ(verdict->ruleIdentifier(), expected.rule) << expected.path;
        EXPECT_EQ(verdict->category(), expected.category) << expected.path;
        EXPECT_EQ(verdict->safetyLevel(), expected.safety) << expected.path;
    }
}

} // namespace
} // namespace sorvik
