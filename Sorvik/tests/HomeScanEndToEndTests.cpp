// The whole application offscreen for a user whose home lies inside one of the system's roots (root's
// /root, a service account's home under /srv or /var/lib, a home in the temporary folder): scanning
// the home offers its caches and protects its credentials, as for a home under /home.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/LinuxHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;

// The home's fixture directly in `base`, or none where this user cannot write there.
std::optional<FixtureBuilder> fixtureIn(const fs::path& base) {
    if (::access(base.c_str(), W_OK | X_OK) != 0)
        return std::nullopt;
    return std::make_optional<FixtureBuilder>("HomeScanEndToEnd", base);
}

struct HomeScanEndToEndTest : ::testing::TestWithParam<const char*> {
    IcuDefaults icu{"en_US", "UTC"};
    std::optional<FixtureBuilder> fixture = fixtureIn(GetParam());
    ScopedEnvironment variables;
    std::unique_ptr<SorvikApp> app;
};

TEST_P(HomeScanEndToEndTest, TheHomeOffersItsCachesAndProtectsItsCredentials) {
    if (!fixture)
        GTEST_SKIP() << "this user cannot write in " << GetParam();
    const auto home = LinuxHome::build(*fixture, Date::now()).home().string();
    ASSERT_TRUE(std::ranges::any_of(ProtectedPathPolicy::liveSystemRoots(),
                                    [&](const std::string& root) { return home.starts_with(root + "/"); }))
        << home << " lies inside no system root";
    variables.set("HOME", home);
    for (const auto& [name, folder] :
         {std::pair{"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"}})
        variables.set(name, PathUtilities::appendingComponent(folder, home));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    // The catalogue's places of a Linux home are those of the home the process read first.
    if (SystemPaths::realHomeURL() != home)
        GTEST_SKIP() << "the home folder was read before this test could set it; run the test alone";

    app = testing::launchedApp();
    auto& model = app->model();
    // Every file its own node, so that each credential store has a verdict of its own.
    model.settings().update([](UserSettings& settings) { settings.retentionThreshold = 0; });
    QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
    model.startScan(ScanScopeKind::home);
    while (model.scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";
    ASSERT_EQ(model.scan().session()->scope.normalizedRootPath(), home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.suggestions().isComputing(); }, testing::patience));

    const auto& offered = model.suggestions().candidates();
    const auto isOffered = [&](std::string_view relative) {
        const auto path = PathUtilities::appendingComponent(relative, home);
        return std::ranges::any_of(offered, [&](const CleanupCandidate& candidate) {
            return PathUtilities::isInsideExactly(path, PathUtilities::normalize(candidate.url()));
        });
    };
    for (const auto cache : {LinuxHome::Path::appCache, LinuxHome::Path::thumbnails})
        EXPECT_TRUE(isOffered(cache)) << cache;
    const auto& tree = *model.scan().tree();
    for (const auto store : LinuxHome::credentialStores()) {
        EXPECT_FALSE(isOffered(store)) << store;
        const auto id = tree.nodeIDForPath(PathUtilities::appendingComponent(store, home));
        ASSERT_TRUE(id) << store;
        EXPECT_EQ(tree.node(*id)->effectiveSafety(), SafetyLevel::protected_) << store;
    }
}

// /root is root's home, as on servers and in containers; /srv and /var/lib hold service accounts'
// homes; the temporary folder is a system root that every user can write in.
INSTANTIATE_TEST_SUITE_P(SystemRoots, HomeScanEndToEndTest,
                         ::testing::Values("/root", "/srv", "/var/lib", "/tmp"), [](const auto& info) {
                             auto name = std::string(info.param).substr(1);
                             std::erase(name, '/');
                             return name;
                         });

} // namespace
} // namespace sorvik
