// A cleanup that runs while another process keeps swapping a folder on the way to the planned items
// with a link to a folder outside the scan: whatever the timing, nothing outside the selection
// moves.
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/CleanupCoordinator.hpp"
#include "SorvikCleanup/FileManagerTrashService.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdio.h>
#include <thread>

namespace sorvik {
namespace {

namespace fs = std::filesystem;

constexpr int itemCount = 150;
constexpr int rounds = 6;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string itemName(int i) {
    return "item-" + std::to_string(i);
}

// Exchanges two names in a loop until stopped, then leaves them as they were at the start.
class Swapper {
public:
    Swapper(std::string a, std::string b)
        : a_(std::move(a)), b_(std::move(b)), thread_([this] {
              bool swapped = false;
              while (!stop_) {
                  if (::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE) == 0)
                      swapped = !swapped;
              }
              if (swapped)
                  ::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE);
          }) {}
    ~Swapper() {
        stop_ = true;
        thread_.join();
    }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

private:
    std::string a_;
    std::string b_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(CleanupSwapRaceTest, AFolderSwappedWithALinkNeverLetsOutsideFilesMove) {
    FixtureBuilder fixture("swap-race");
    const testing::ScopedDataHome dataHome(fixture.path("data"));
    const auto home = fixture.path("home");
    const CleanupPlanner planner(ProtectedPathPolicy(home, {}), std::make_shared<LiveCleanupFileSystem>());

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(fixture.path("home"));
        fs::remove_all(fixture.path("outside"));
        fs::remove_all(fixture.path("data"));
        // The same names inside the scan and outside it, reached through "home/d/e" when "home/d" is
        // the link.
        std::vector<CleanupRequestItem> requests;
        for (int i = 0; i < itemCount; ++i) {
            fixture.file("home/d/e/" + itemName(i), "selected " + std::to_string(i));
            fixture.file("outside/e/" + itemName(i), "outside " + std::to_string(i));
            requests.push_back(
                testing::request(fixture.path("home/d/e/" + itemName(i)), home, {.bytes = 1000 - i}));
        }
        fixture.symbolicLink("home/link", fixture.path("outside"));
        const auto plan = planner.plan(requests, {});
        ASSERT_EQ(plan.items.size(), static_cast<std::size_t>(itemCount));

        CleanupCoordinator coordinator(planner, std::make_shared<FileManagerTrashService>(),
                                       std::make_shared<InMemoryCleanupJournalRepository>());
        CleanupReport report;
        {
            const Swapper swapper(fixture.path("home/d"), fixture.path("home/link"));
            report = coordinator.execute(plan, false, {}, [](std::size_t, std::size_t) {});
        }
        ASSERT_TRUE(fs::is_directory(fs::symlink_status(fixture.path("home/d"))));

        int outsideLeft = 0;
        for (int i = 0; i < itemCount; ++i)
            if (read(fixture.path("outside/e/" + itemName(i))) == "outside " + std::to_string(i))
                ++outsideLeft;
        EXPECT_EQ(outsideLeft, itemCount) << "outside files moved to the Trash";
        // Everything reported as moved is a selected file, in the Trash under its own content.
        for (const auto& entry : report.moved) {
            ASSERT_TRUE(entry.trashPath);
            const auto name = fs::path(entry.originalPath).filename().string();
            EXPECT_EQ(read(*entry.trashPath), "selected " + name.substr(name.find('-') + 1));
        }
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace sorvik
