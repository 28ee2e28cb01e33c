/*
 * Exercises the manager that remembers which folders the user has granted and opens access to
 * them. Grants are bookmarks kept in a store under the folder's path: folderAccess finds the grant
 * for a location, storeBookmark adds one, and beginAccess resolves it and enters the folder. An
 * in-memory store and a temporary home folder stand behind the tests, so they can look at stored
 * keys and bytes directly.
 */
#include "SorvikCore/InMemoryBookmarkStore.hpp"
#include "SorvikScanner/FolderBookmark.hpp"
#include "SorvikScanner/PermissionError.hpp"
#include "SorvikScanner/PermissionManager.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Not a real bookmark. The tests that use it ask only folderAccess, which answers from the key.
const BookmarkData opaque{1, 2, 3};

struct PermissionManagerTest : testing::Test {
    std::shared_ptr<InMemoryBookmarkStore> store = std::make_shared<InMemoryBookmarkStore>();
    FixtureBuilder fixture{"Permissions"};

    // Managers share the fixture's store, so a test can change a grant behind a manager's back.
    // The flag chooses the sandbox.
    PermissionManager sandboxed() { return PermissionManager(store, true, fixture.path("home")); }
    PermissionManager unsandboxed() { return PermissionManager(store, false, fixture.path("home")); }

    // Runs the call and returns the PermissionError it throws; other exceptions pass through.
    // ADD_FAILURE does not leave the function, so a placeholder error has to be returned after it.
    template <class Call> PermissionError permissionErrorOf(Call call) {
        try {
            call();
        } catch (const PermissionError& error) {
            return error;
        }
        ADD_FAILURE() << "no PermissionError";
        return PermissionError::bookmarkFailed("none");
    }
};

TEST_F(PermissionManagerTest, TheLongestGrantThatContainsALocationCoversIt) {
    for (const auto* key : {"/Users/a", "/Users/a/Projects", "/Users/b", "/Users/ab"})
        store->setBookmarkData(opaque, key);
    const auto manager = sandboxed();
    // Grants match by whole path components: "/Users/abc" is not inside "/Users/ab", and
    // "/Users/a/Pro" falls back to "/Users/a". Case is ignored, but the stored spelling is
    // returned. "/Users/a/Projects/../Music//" is first reduced to "/Users/a/Music", so the
    // Projects grant does not cover it.
    const std::pair<const char*, FolderAccess> cases[] = {
        {"/Users/a/Projects/x", FolderAccess::granted("/Users/a/Projects")},
        {"/Users/a/Projects", FolderAccess::granted("/Users/a/Projects")},
        {"/Users/a/Pro", FolderAccess::granted("/Users/a")},
        {"/users/A/projects", FolderAccess::granted("/Users/a/Projects")},
        {"/Users/a/Projects/../Music//", FolderAccess::granted("/Users/a")},
        {"/Users/abc", FolderAccess::needsUserSelection()},
        {"/Volumes/Backup", FolderAccess::needsUserSelection()},
    };
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(manager.folderAccess(location), expected) << location;

    // The manager already exists and still sees the new grant, so grants are read from the store
    // at each question.
    store->setBookmarkData(opaque, "/");
    EXPECT_EQ(manager.folderAccess("/Volumes/Backup"), FolderAccess::granted("/"));
}

TEST_F(PermissionManagerTest, AmongGrantsOfEqualLengthTheFirstInOrderWins) {
    // The two keys differ only in case. "/Users/x" is stored second but wins, because "U" sorts
    // before "u"; the order of insertion does not decide.
    store->setBookmarkData(opaque, "/users/x");
    store->setBookmarkData(opaque, "/Users/x");
    EXPECT_EQ(sandboxed().folderAccess("/USERS/X/y"), FolderAccess::granted("/Users/x"));
}

TEST_F(PermissionManagerTest, OutsideTheSandboxEverythingIsUnrestricted) {
    auto manager = unsandboxed();
    EXPECT_EQ(manager.folderAccess("/root/secret"), FolderAccess::unrestricted());
    const auto access = manager.beginAccess("/root/secret");
    EXPECT_EQ(access->url(), "/root/secret");
    // Nothing had to be entered, so the access is never active, yet it still carries the location
    // asked for.
    EXPECT_FALSE(access->isActive());
}

TEST_F(PermissionManagerTest, ChosenFolderIsStoredUnderItsNormalisedPathAndEntered) {
    fixture.directory("home/Projects/app");
    auto manager = sandboxed();
    manager.storeBookmark(fixture.path("home//Projects/./"));
    const auto key = fixture.path("home/Projects");
    EXPECT_EQ(store->allKeys(), std::vector<std::string>{key});
    const auto bookmark = FolderBookmark::decode(*store->bookmarkData(key));
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(*bookmark, FolderBookmark::create(key));

    const auto access = manager.beginAccess(fixture.path("home/Projects/app"));
    EXPECT_EQ(access->url(), key) << "the granted folder, not the location asked for";
    EXPECT_TRUE(access->isActive());
    access->stop();
    // Stopping twice must be harmless.
    access->stop();
    EXPECT_FALSE(access->isActive());
}

TEST_F(PermissionManagerTest, FolderThatCannotBeBookmarkedIsRefused) {
    fixture.file("home/file", 1);
    auto manager = sandboxed();
    // A plain file, a path that does not exist, and a name with a byte that is never valid in
    // UTF-8. Each is refused before anything reaches the store.
    for (const auto& path :
         {fixture.path("home/file"), fixture.path("home/missing"), fixture.path("home/\xff")}) {
        const auto error = permissionErrorOf([&] { manager.storeBookmark(path); });
        EXPECT_EQ(error.which(), PermissionError::Case::bookmarkFailed) << path;
        EXPECT_TRUE(error.message().starts_with("Access could not be remembered: ")) << error.message();
    }
    EXPECT_TRUE(store->allKeys().empty());
}

TEST_F(PermissionManagerTest, LocationWithoutAGrantOrBookmarkIsNotGranted) {
    auto manager = sandboxed();
    auto error = permissionErrorOf([&] { manager.beginAccess("/Volumes/Backup/Photos"); });
    EXPECT_EQ(error, PermissionError::accessNotGranted("/Volumes/Backup/Photos"));
    // The message shows only the last component, while the error itself holds the full path.
    EXPECT_EQ(error.message(), "Sorvik does not have access to “Photos”. Choose the folder to grant access.");

    // A key listed by the store but without bytes keeps its key.
    struct KeyWithoutBytes final : BookmarkStore {
        std::optional<BookmarkData> bookmarkData(std::string_view) override { return std::nullopt; }
        void setBookmarkData(const BookmarkData&, std::string_view) override {}
        void removeBookmark(std::string_view) override { ADD_FAILURE() << "the key is kept"; }
        std::vector<std::string> allKeys() override { return {"/Volumes"}; }
    };
    // "/Volumes" covers the location by its key, but there are no bytes to resolve. That ends in
    // the same error as a missing grant, without the key being removed.
    auto empty = std::make_shared<KeyWithoutBytes>();
    PermissionManager withEmpty(empty, true, "/home/me");
    error = permissionErrorOf([&] { withEmpty.beginAccess("/Volumes/Backup/Photos"); });
    EXPECT_EQ(error.which(), PermissionError::Case::accessNotGranted);
    EXPECT_EQ(empty->allKeys(), std::vector<std::string>{"/Volumes"});
}

TEST_F(PermissionManagerTest, BookmarkThatNoLongerResolvesIsDropped) {
    fixture.directory("home/Gone");
    fixture.directory("home/Other");
    auto manager = sandboxed();
    manager.storeBookmark(fixture.path("home/Gone"));
    // Removed only after the bookmark was stored, since a missing folder cannot be bookmarked. The
    // other key gets bytes that do not decode, so both ways of failing are covered.
    std::filesystem::remove(fixture.path("home/Gone"));
    store->setBookmarkData({'{', 'x'}, fixture.path("home/Other"));
    for (const auto* name : {"home/Gone/x", "home/Other"}) {
        const auto error = permissionErrorOf([&] { manager.beginAccess(fixture.path(name)); });
        EXPECT_EQ(error, PermissionError::accessNotGranted(fixture.path(name)));
    }
    // Asking for "home/Gone/x" drops the covering key "home/Gone", not just a key equal to the
    // location.
    EXPECT_TRUE(store->allKeys().empty());
}

TEST_F(PermissionManagerTest, StaleBookmarkIsRenewedAndTheAccessSucceeds) {
    fixture.directory("home/Music");
    auto manager = sandboxed();
    const auto key = fixture.path("home/Music");
    manager.storeBookmark(key);
    const auto before = FolderBookmark::decode(*store->bookmarkData(key));
    // Another folder now stands at the same path.
    std::filesystem::rename(key, fixture.path("home/Music-old"));
    // The old folder was renamed, not deleted, so it keeps its inode number and the new folder
    // must get another. After a deletion the number could be reused and the two would look alike.
    fixture.directory("home/Music");

    const auto access = manager.beginAccess(key);
    EXPECT_TRUE(access->isActive());
    EXPECT_EQ(access->url(), key);
    const auto after = FolderBookmark::decode(*store->bookmarkData(key));
    ASSERT_TRUE(before && after);
    EXPECT_NE(after->identity, before->identity);
    EXPECT_EQ(*after, FolderBookmark::create(key));
    // The renewed bookmark was written back, so the next access does not find it stale again.
    EXPECT_FALSE(after->resolve()->isStale);
}

TEST_F(PermissionManagerTest, StateListsTheGrantsAndProbesTheHome) {
    fixture.directory("home/Library/Mail");
    auto outside = unsandboxed();
    EXPECT_EQ(outside.currentState(), (PermissionState{PermissionStatus::granted, {}, false}));

    auto inside = sandboxed();
    EXPECT_EQ(inside.fullDiskAccessStatus(), PermissionStatus::notDetermined) << "no grant for the home";
    inside.storeBookmark(fixture.path("home"));
    // Storing the home turns the status from notDetermined to granted and puts the home in the
    // list of grants.
    EXPECT_EQ(inside.currentState(),
              (PermissionState{PermissionStatus::granted, {fixture.path("home")}, true}));
}

} // namespace
} // namespace sorvik
