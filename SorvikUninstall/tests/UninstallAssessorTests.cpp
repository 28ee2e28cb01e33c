#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/HighRiskRefiner.hpp"
#include "SorvikUninstall/UninstallAssessor.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

const Date now = Date::fromUnixSeconds(1'800'000'000);

// Answers that one application runs.
class RunningInventory final : public ApplicationInventory {
public:
    explicit RunningInventory(std::string running) : running_(std::move(running)) {}
    bool isInstalled(std::string_view) const override { return false; }
    bool isRunning(std::string_view identifier) const override { return identifier == running_; }
    std::optional<std::string> applicationName(std::string_view) const override { return std::nullopt; }
    std::set<std::string> installedApplicationNames() const override { return {}; }
    std::optional<std::string> installedVersion(std::string_view) const override { return std::nullopt; }

private:
    std::string running_;
};

class Assessor : public ::testing::Test {
protected:
    FixtureBuilder home{"Uninstall"};
    ClassificationEngine engine{home.root().string(), RuleCatalog::builtIn()};

    void SetUp() override {
        home.file("Applications/Tool.app/Contents/MacOS/tool", 8192);
        home.file("Library/Caches/com.example.tool/cache.db", 4 * 4096);
        home.file("Library/Caches/Tool/by-name.db", 3 * 4096);
        home.file("Library/Preferences/com.example.tool.plist", 4096);
    }

    InstalledApplication tool() const {
        return {"com.example.tool", "Tool", "1.0", home.path("Applications/Tool.app")};
    }

    UninstallAssessment assess(const InstalledApplication& application,
                               std::shared_ptr<const ApplicationInventory> inventory = nullptr,
                               std::shared_ptr<const ClassificationRefiner> refiner = nullptr) const {
        return UninstallAssessor(engine, std::nullopt, std::move(inventory), std::move(refiner))
            .assess(application, now);
    }
};

TEST_F(Assessor, SystemApplicationsAreRefusedBeforeAnythingIsMeasured) {
    const std::vector<InstalledApplication> system{
        {"COM.APPLE.Tool", "Tool", std::nullopt, home.path("Applications/Tool.app")},
        {"com.example.tool", "Tool", std::nullopt, "/System/Applications/Tool.app"},
        {"com.example.tool", "Tool", std::nullopt, "/usr/share/applications/tool.desktop"},
    };
    for (const auto& application : system) {
        const auto assessment = assess(application);
        EXPECT_EQ(assessment.refusal, UninstallRefusal::system()) << application.url;
        EXPECT_TRUE(assessment.allItems().empty() && assessment.excluded.empty()) << application.url;
        EXPECT_FALSE(assessment.canProceed());
    }
    EXPECT_NE(UninstallRefusal::system().message().find("part of the system"), std::string::npos);
}

TEST_F(Assessor, ARunningApplicationIsAssessedInFullButCannotProceed) {
    const auto assessment = assess(tool(), std::make_shared<RunningInventory>("com.example.tool"));
    ASSERT_TRUE(assessment.refusal);
    EXPECT_EQ(
        assessment.refusal->message(),
        "Tool is running. Quit it first: removing an app's data while it is open can lose unsaved work and "
        "make the app write it all back.");
    EXPECT_TRUE(assessment.bundle);
    EXPECT_EQ(assessment.leftovers.size(), 3u);
    EXPECT_FALSE(assessment.canProceed());
}

TEST_F(Assessor, ItemsAreClassifiedAndTheSafeReliableCachesPreselected) {
    const auto assessment = assess(tool());
    ASSERT_FALSE(assessment.refusal);
    ASSERT_TRUE(assessment.bundle);
    EXPECT_EQ(assessment.bundle->cleanupCandidate().kind(), NodeKind::package);
    ASSERT_EQ(assessment.leftovers.size(), 3u);
    for (const auto& item : assessment.leftovers)
        EXPECT_EQ(item.classification,
                  engine.classify(
                      [&] {
                          ClassificationContext context(
                              engine.location(item.leftover.url), std::nullopt,
                              item.leftover.isDirectory ? NodeKind::directory : NodeKind::file,
                              item.leftover.isDirectory ? NodeFlags::directory : NodeFlags{},
                              item.leftover.logicalBytes, item.leftover.allocatedBytes,
                              item.leftover.modifiedAt, item.leftover.newestModifiedAt);
                          context.fileCount = item.leftover.itemCount;
                          context.bundleIdentifier = "com.example.tool";
                          return context;
                      }(),
                      std::nullopt, nullptr, now))
            << "without a refiner the engine's verdict stands: " << item.id();

    const auto cache = home.path("Library/Caches/com.example.tool");
    const auto safeCache = std::find_if(assessment.leftovers.begin(), assessment.leftovers.end(),
                                        [&](const auto& item) { return item.id() == cache; });
    ASSERT_NE(safeCache, assessment.leftovers.end());
    EXPECT_LE(safeCache->safetyLevel(), SafetyLevel::lowRisk)
        << "a user cache is rated safe by the built-in rules";
    EXPECT_EQ(assessment.defaultSelection(), std::set<std::string>{cache})
        << "not the bundle, not the settings, not the cache tied only by name";
    EXPECT_EQ(safeCache->cleanupCandidate().kind(), NodeKind::directory);
    EXPECT_EQ(safeCache->cleanupCandidate().group(), SuggestionGroup::safeCleanup);
    EXPECT_EQ(assessment.totalBytes(),
              assessment.leftoverBytes() + assessment.bundle->leftover.allocatedBytes);
    EXPECT_TRUE(assessment.canProceed());
}

TEST_F(Assessor, ARefinerCanOnlyTightenAndThenNothingIsPreselected) {
    const auto assessment = assess(tool(), nullptr, std::make_shared<HighRiskRefiner>());
    for (const auto& item : assessment.allItems())
        EXPECT_EQ(item.safetyLevel(), SafetyLevel::highRisk) << item.id();
    EXPECT_TRUE(assessment.defaultSelection().empty());
    EXPECT_EQ(assessment.leftovers.front().cleanupCandidate().group(), SuggestionGroup::reviewRecommended);
}

TEST_F(Assessor, LeftoversInProtectedPlacesAreSetAsideUnclassified) {
    home.file(".config/gh/hosts.yml", 4096);
    home.file(".cache/gh/cache.db", 4096);
    const auto credentials = home.path(".config/gh");
    const auto verdict = engine.policy().evaluate(credentials);
    ASSERT_TRUE(verdict && verdict->isProtected());
    const auto assessment = assess({"gh", "GitHub CLI", std::nullopt, home.path("Applications/gh.app")});
    ASSERT_EQ(assessment.excluded.size(), 1u);
    EXPECT_EQ(assessment.excluded[0].id(), credentials);
    EXPECT_EQ(assessment.excluded[0].reason, verdict->explanation);
    for (const auto& item : assessment.allItems())
        EXPECT_NE(item.id(), credentials);
    ASSERT_EQ(assessment.leftovers.size(), 1u);
    EXPECT_EQ(assessment.leftovers[0].id(), home.path(".cache/gh"));
}

TEST_F(Assessor, AnApplicationInAProtectedPlaceIsRefusedWithThePolicysExplanation) {
    const InstalledApplication inKeychains("com.example.tool", "Tool", std::nullopt,
                                           home.path("Library/Keychains/Tool.app"));
    const auto verdict = engine.policy().evaluate(inKeychains.url);
    ASSERT_TRUE(verdict && verdict->isProtected());
    const auto assessment = assess(inKeychains);
    EXPECT_EQ(assessment.refusal, UninstallRefusal::protectedLocation(verdict->explanation));
    EXPECT_EQ(assessment.refusal->message(), verdict->explanation);
    EXPECT_TRUE(assessment.allItems().empty());
}

} // namespace
} // namespace sorvik
