/*
 * Drives a PermissionsController over an in-memory bookmark store, a scripted folder panel and a
 * recording workspace, so that grants can be checked without a real dialog. A test gets its
 * controller from the fixture, scripts the panel's answer before asking for access, and compares
 * the returned path with the store and the published state. Asking saves a grant, and in the
 * sandbox a folder can be entered only with one. The store changes during the call, but the state
 * follows through a refresh, so tests wait before reading it.
 */
#include "FuturesForTests.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikCore/InMemoryBookmarkStore.hpp"
#include "SorvikScanner/PermissionError.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Answers the panel with a fixed folder, or cancels, and remembers what it was asked.
class ScriptedFolderPanel final : public FolderPanel {
public:
    // Starts empty, which is how the panel cancels. A value set here answers later requests too,
    // until a test replaces it.
    std::optional<std::string> answer;
    std::string askedStart;
    QString askedMessage;
    QString askedPrompt;
    int asked = 0;

    std::optional<std::string> chooseFolder(const std::string& start, const QString& message,
                                            const QString& prompt) override {
        ++asked;
        askedStart = start;
        askedMessage = message;
        askedPrompt = prompt;
        return answer;
    }
};

struct PermissionsControllerTest : ::testing::Test {
    FixtureBuilder fixture{"PermissionsController"};
    // The fixture keeps its own pointers to the store and the panel that it hands to controllers,
    // so a test can script and inspect them while a controller uses them.
    std::shared_ptr<InMemoryBookmarkStore> store = std::make_shared<InMemoryBookmarkStore>();
    std::shared_ptr<ScriptedFolderPanel> panel = std::make_shared<ScriptedFolderPanel>();
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();

    PermissionsControllerTest() {
        // The folders must really exist on disk: a request answered with a path that was never
        // created saves no bookmark.
        for (const auto* folder : {"home/Projects/app", "home/Music", "home/Documents"})
            fixture.directory(folder);
    }

    std::string at(const std::string& relative) { return fixture.path(relative); }

    // Each call puts a new manager over the same store, so two controllers in one test share their
    // grants but enter folders independently.
    std::unique_ptr<PermissionsController> controller(bool sandboxed) {
        return std::make_unique<PermissionsController>(
            std::make_shared<PermissionManager>(store, sandboxed, at("home")), workspace, panel);
    }
};

TEST_F(PermissionsControllerTest, StartsFromTheManagersSandboxWithNothingEntered) {
    for (const bool sandboxed : {false, true}) {
        const auto permissions = controller(sandboxed);
        EXPECT_EQ(permissions->state().isSandboxed, sandboxed);
        // No refresh has run yet, so this is the starting value rather than the result of a check.
        EXPECT_EQ(permissions->state().fullDiskAccess, PermissionStatus::notDetermined);
        EXPECT_TRUE(permissions->state().bookmarkedFolders.empty());
        EXPECT_FALSE(permissions->activeAccess());
        EXPECT_FALSE(permissions->activeAccessPath());
    }
}

TEST_F(PermissionsControllerTest, ThePanelNamesTheFolderAndStartsInIt) {
    const auto permissions = controller(true);
    struct Case {
        std::optional<std::string> name;
        QString named;
    };
    // A given name is quoted in the message as it stands; without one the last part of the path is
    // used, so home/Music gives “Music”. The panel has no answer here, so both requests are
    // cancelled and only the questions count.
    for (const auto& c : {Case{"Home", "“Home”"}, Case{std::nullopt, "“Music”"}}) {
        permissions->requestAccess(at("home/Music"), c.name);
        EXPECT_EQ(panel->askedStart, at("home/Music"));
        EXPECT_TRUE(panel->askedMessage.contains(c.named)) << panel->askedMessage.toStdString();
        EXPECT_TRUE(
            panel->askedMessage.startsWith("The system asks you to confirm which folders Sorvik may read."));
        EXPECT_EQ(panel->askedPrompt, "Grant Access");
    }
}

TEST_F(PermissionsControllerTest, CancellingThePanelChangesNothing) {
    const auto permissions = controller(true);
    QSignalSpy changes(permissions.get(), &PermissionsController::stateChanged);
    EXPECT_FALSE(permissions->requestAccess(at("home/Music")));
    EXPECT_TRUE(store->allKeys().empty());
    // A notification queued by the cancelled request would arrive only when events are processed,
    // so they run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PermissionsControllerTest, TheChosenFolderIsGrantedEvenWhenItIsNotTheOneAskedFor) {
    const auto permissions = controller(true);
    panel->answer = at("home/Documents");
    // The spy must exist before the request, or a refresh that finishes early would go unseen.
    QSignalSpy changes(permissions.get(), &PermissionsController::stateChanged);
    EXPECT_EQ(permissions->requestAccess(at("home/Music")), at("home/Documents"));
    // The bookmark is stored under the folder chosen in the panel, not the one asked for, and is
    // there as soon as the call returns.
    EXPECT_EQ(store->allKeys(), std::vector<std::string>{at("home/Documents")});
    EXPECT_TRUE(changes.wait(10'000)) << "the grant starts a refresh";
    EXPECT_EQ(permissions->state().bookmarkedFolders, std::vector<std::string>{at("home/Documents")});
}

TEST_F(PermissionsControllerTest, AFailedGrantStillReturnsTheChosenFolder) {
    const auto permissions = controller(true);
    panel->answer = at("home/missing");
    // A returned path means that a folder was chosen, not that its grant was saved. Callers that
    // need access must still be ready for beginAccess to throw.
    EXPECT_EQ(permissions->requestAccess(at("home/Music")), at("home/missing"));
    EXPECT_TRUE(store->allKeys().empty());
}

TEST_F(PermissionsControllerTest, AFolderInsideTheEnteredOneReusesItAndASiblingReplacesIt) {
    const auto permissions = controller(true);
    permissions->refresh();
    // Two grants are needed because home/Music lies outside home/Projects. The app folder gets
    // none of its own, as it is covered by its parent.
    panel->answer = at("home/Projects");
    permissions->requestAccess(at("home/Projects"));
    panel->answer = at("home/Music");
    permissions->requestAccess(at("home/Music"));

    permissions->beginAccess(at("home/Projects"));
    // Holding on to the handle lets the test ask it whether access has ended after the controller
    // has moved to another folder.
    const auto first = permissions->activeAccess();
    ASSERT_TRUE(first && first->isActive());
    EXPECT_EQ(permissions->activeAccessPath(), at("home/Projects"));

    QSignalSpy changes(permissions.get(), &PermissionsController::activeAccessChanged);
    // Neither the deeper path nor the trailing slash leads out of home/Projects, so the same
    // handle stays active and no signal is sent.
    permissions->beginAccess(at("home/Projects/app/"));
    EXPECT_EQ(permissions->activeAccess(), first);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(changes.count(), 0);

    permissions->beginAccess(at("home/Music"));
    EXPECT_FALSE(first->isActive()) << "the sibling ends the access it replaces";
    EXPECT_NE(permissions->activeAccess(), first);
    EXPECT_EQ(permissions->activeAccessPath(), at("home/Music"));
    // The spy began after home/Projects was entered, so the nested folder adds 0 and the move to
    // home/Music adds 1.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(PermissionsControllerTest, AFolderWithoutAGrantFailsInTheSandboxOnly) {
    const auto sandboxed = controller(true);
    EXPECT_THROW(sandboxed->beginAccess(at("home/Music")), PermissionError);
    EXPECT_FALSE(sandboxed->activeAccessPath());

    const auto free = controller(false);
    // The same empty store is enough here: the path is recorded although the handle is inactive,
    // so an inactive handle alone does not mean failure.
    free->beginAccess(at("home/Music"));
    EXPECT_EQ(free->activeAccessPath(), at("home/Music"));
    EXPECT_FALSE(free->activeAccess()->isActive()) << "outside the sandbox the handle is inactive";
    panel->answer = at("home/Documents");
    EXPECT_EQ(free->requestAccess(at("home/Documents")), at("home/Documents"))
        << "still a plain folder panel";
}

TEST_F(PermissionsControllerTest, ForgettingTheEnteredFolderLeavesItAndForgettingAnotherDoesNot) {
    const auto permissions = controller(true);
    for (const auto* folder : {"home/Projects", "home/Music"}) {
        panel->answer = at(folder);
        permissions->requestAccess(at(folder));
    }
    permissions->beginAccess(at("home/Projects"));
    const auto entered = permissions->activeAccess();

    // The folder that was not entered goes first, while the other is still active, to show that
    // only a matching path ends the access.
    permissions->forgetFolder(at("home/Music"));
    EXPECT_EQ(store->allKeys(), std::vector<std::string>{at("home/Projects")});
    EXPECT_EQ(permissions->activeAccess(), entered);
    EXPECT_TRUE(entered->isActive());

    permissions->forgetFolder(at("home/Projects"));
    EXPECT_TRUE(store->allKeys().empty());
    EXPECT_FALSE(entered->isActive());
    EXPECT_FALSE(permissions->activeAccess());
    EXPECT_FALSE(permissions->activeAccessPath());
    // Waiting for this refresh makes sure the state is read after the emptied store has been
    // looked at.
    testing::waitFor(permissions->refresh());
    EXPECT_TRUE(permissions->state().bookmarkedFolders.empty());
}

TEST_F(PermissionsControllerTest, AnEqualStateNotifiesNothing) {
    const auto permissions = controller(false);
    QSignalSpy changes(permissions.get(), &PermissionsController::stateChanged);
    permissions->setState(permissions->state());
    EXPECT_EQ(changes.count(), 0);
    auto other = permissions->state();
    other.fullDiskAccess = PermissionStatus::granted;
    permissions->setState(other);
    // The first call changes the full disk access and notifies; the second passes an equal state
    // and adds nothing, which leaves the count at 1.
    permissions->setState(other);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(PermissionsControllerTest, TheRefreshStartedLastIsTheOneKept) {
    const auto permissions = controller(true);
    // This refresh starts while the store is empty, so it may come back with no folders. Whichever
    // of the two finishes last, its result must not replace the list with home/Music that the
    // second one brings.
    const auto first = permissions->refresh();
    store->setBookmarkData({1}, at("home/Music"));
    const auto second = permissions->refresh();
    testing::waitFor(second);
    testing::waitFor(first);
    EXPECT_EQ(permissions->state().bookmarkedFolders, std::vector<std::string>{at("home/Music")});
}

} // namespace
} // namespace sorvik
