// A cleanup, and the put back after it, that run while another process keeps swapping a folder on
// the way to the planned items with a link to a folder outside the scan: whatever the timing,
// nothing outside the selection moves and nothing is put back outside it.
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

// The tree lies on "disk", and the scan root is reached through a link the user made, as when
// "~/docs" leads to another disk: "docs/home" is scanned.
class SwapRace {
public:
    SwapRace()
        : fixture_("swap-race"), dataHome_(fixture_.path("data")), root_(fixture_.path("docs/home")),
          planner_(ProtectedPathPolicy(root_, {}), std::make_shared<LiveCleanupFileSystem>()) {
        fixture_.symbolicLink("docs", fixture_.path("disk"));
    }

    // The same names inside the scan and outside it, reached through "home/d/e" when "home/d" is
    // the link; the plan of the ones inside.
    CleanupPlan build() {
        fs::remove_all(fixture_.path("disk"));
        fs::remove_all(fixture_.path("data"));
        std::vector<CleanupRequestItem> requests;
        for (int i = 0; i < itemCount; ++i) {
            fixture_.file("disk/home/d/e/" + itemName(i), "selected " + std::to_string(i));
            fixture_.file("disk/outside/e/" + itemName(i), "outside " + std::to_string(i));
            requests.push_back(testing::request(root_ + "/d/e/" + itemName(i), root_, {.bytes = 1000 - i}));
        }
        fixture_.symbolicLink("disk/home/link", fixture_.path("disk/outside"));
        return planner_.plan(requests, {});
    }
    Swapper swapper() const { return Swapper(disk("home/d"), disk("home/link")); }
    std::string disk(const std::string& relative) const { return fixture_.path("disk/" + relative); }

    const CleanupPlanner& planner() const { return planner_; }

private:
    FixtureBuilder fixture_;
    testing::ScopedDataHome dataHome_;
    std::string root_;
    CleanupPlanner planner_;
};

std::string selected(const CleanupJournalEntry& entry) {
    const auto name = fs::path(entry.originalPath).filename().string();
    return "selected " + name.substr(name.find('-') + 1);
}

// Puts the moved items back while the folder on the way keeps being swapped with the link: each
// one comes back to the folder it left or is refused, and once the swapping stops every refused
// one comes back too. Nothing is ever put in the folder outside.
void putBackWhileSwapping(CleanupCoordinator& coordinator, const std::vector<CleanupJournalEntry>& moved,
                          const SwapRace& race) {
    std::vector<CleanupJournalEntry> refused;
    {
        const auto swapper = race.swapper();
        for (const auto& entry : moved)
            if (std::holds_alternative<TrashServiceError>(coordinator.restore(entry)))
                refused.push_back(entry);
    }
    for (const auto& entry : refused)
        EXPECT_TRUE(std::holds_alternative<CleanupJournalEntry>(coordinator.restore(entry)))
            << entry.originalPath;
    for (const auto& entry : moved)
        EXPECT_EQ(read(race.disk("home/d/e/" + fs::path(entry.originalPath).filename().string())),
                  selected(entry));
    EXPECT_EQ(std::distance(fs::directory_iterator(race.disk("outside/e")), {}), itemCount)
        << "something was put back outside";
}

TEST(CleanupSwapRaceTest, AFolderSwappedWithALinkNeverLetsOutsideFilesMoveNorComeBackThere) {
    SwapRace race;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto plan = race.build();
        ASSERT_EQ(plan.items.size(), static_cast<std::size_t>(itemCount));

        CleanupCoordinator coordinator(race.planner(), std::make_shared<FileManagerTrashService>(),
                                       std::make_shared<InMemoryCleanupJournalRepository>());
        CleanupReport report;
        {
            const auto swapper = race.swapper();
            report = coordinator.execute(plan, false, {}, [](std::size_t, std::size_t) {});
        }
        ASSERT_TRUE(fs::is_directory(fs::symlink_status(race.disk("home/d"))));

        int outsideLeft = 0;
        for (int i = 0; i < itemCount; ++i)
            if (read(race.disk("outside/e/" + itemName(i))) == "outside " + std::to_string(i))
                ++outsideLeft;
        EXPECT_EQ(outsideLeft, itemCount) << "outside files moved to the Trash";
        // Everything reported as moved is a selected file, in the Trash under its own content.
        for (const auto& entry : report.moved) {
            ASSERT_TRUE(entry.trashPath);
            EXPECT_EQ(read(*entry.trashPath), selected(entry));
        }
        if (HasFailure())
            return;
        putBackWhileSwapping(coordinator, report.moved, race);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace sorvik
