/*
 * Runs moves to the Trash, put backs and releases of leftover reservations on real folders, then
 * checks what lies on disk. The fixture points the data folder into its own tree, so the home
 * Trash starts out missing and is made by the first move. A move writes a ".trashinfo", calls the
 * reserved callback while the item is still in place, and then brings the item into "files" under
 * the same name; the tests look at both halves of that pair. The mount tests do the same on a
 * tmpfs, where a check returns a number that names the step that went wrong, with 0 for success.
 */
#include "ChildProcess.hpp"
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/FileManagerTrashService.hpp"
#include "SorvikCleanup/TrashInfo.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/PipeWatchdog.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using Case = TrashServiceError::Case;
using testing::cannotMount;
using testing::inOwnMountNamespace;

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file is there.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Looks at the name itself, so a link whose target is gone still exists. An error other than "not
// found" also counts as existing, which keeps an unreadable path from passing as removed.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// The case of the error the call throws, mapped as the coordinator maps it, or none when it returns.
template <class Call> std::optional<Case> failureOf(Call call) {
    // What the lambda does before the Trash call counts too: an error from ItemLocation::reached
    // is mapped in the same way.
    try {
        call();
    } catch (...) {
        return TrashServiceError::from(std::current_exception()).which();
    }
    // An empty result never equals a Case, so a call that wrongly succeeds fails the comparison in
    // the test.
    return std::nullopt;
}

class FileManagerTrashServiceTest : public ::testing::Test {
protected:
    // Members are set up in the order of their declaration: data_ needs fixture_, and trashRoot_
    // needs data_. On the way out the environment is put back before the fixture tree goes.
    FileManagerTrashServiceTest()
        : fixture_("live-trash"), data_(fixture_.path("data")), trashRoot_(data_ + "/Trash"),
          dataHome_(data_) {}

    // The location is opened here, before the Trash is asked, so a link on the way throws from
    // this call without any reservation. With the default argument there is no callback to run.
    std::optional<std::string> move(const std::string& path, const TrashService::Reserved& reserved = {}) {
        return trash_.moveToTrash(ItemLocation::reached(path), reserved);
    }

    // Takes the name the item got in the Trash, which can differ from its original name. It is
    // empty when there is no such info.
    std::string infoOf(const std::string& trashName) const {
        return read(trashRoot_ + "/info/" + trashName + ".trashinfo");
    }

    FixtureBuilder fixture_;
    std::string data_;
    std::string trashRoot_;
    testing::ScopedDataHome dataHome_;
    FileManagerTrashService trash_;
};

TEST_F(FileManagerTrashServiceTest, MovesIntoTheHomeTrashWithItsInfo) {
    fixture_.patternFile("home/with space.bin", 1, 5000);
    fixture_.file("home/folder/inner/f", "inside");
    EXPECT_EQ(trash_.trashFolderURL(), trashRoot_ + "/files");

    // Kept outside the lambda to compare later: the path announced before the move must be the one
    // the item ends up at.
    std::string reserved;
    const auto moved = move(fixture_.path("home/with space.bin"), [&](const std::string& at) {
        reserved = at;
        // Recorded before the move: the item is still in place and its ".trashinfo" exists.
        EXPECT_TRUE(exists(fixture_.path("home/with space.bin")));
        EXPECT_TRUE(exists(trashRoot_ + "/info/with space.bin.trashinfo"));
    });
    EXPECT_EQ(moved, trashRoot_ + "/files/with space.bin");
    EXPECT_EQ(reserved, *moved);
    EXPECT_EQ(read(*moved), FixtureBuilder::patternBytes(1, 5000));
    EXPECT_FALSE(exists(fixture_.path("home/with space.bin")));
    // The fixture path is escaped before it joins the pattern, so "a.b" becomes "a\.b" and its dot
    // matches a dot alone. The space of the name must appear as "%20", while the date is checked
    // for its shape, since its value changes with each run.
    const std::regex info(
        "\\[Trash Info\\]\nPath=" +
        std::regex_replace(fixture_.path("home"), std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
        "/with%20space\\.bin\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    EXPECT_TRUE(std::regex_match(infoOf("with space.bin"), info)) << infoOf("with space.bin");

    EXPECT_EQ(move(fixture_.path("home/folder")), trashRoot_ + "/files/folder");
    EXPECT_EQ(read(trashRoot_ + "/files/folder/inner/f"), "inside");
    // No Trash folder existed before this test, so its mode is the one the service gave it. The
    // mask drops the file type bits and leaves the permissions: the owner alone may enter.
    struct stat status {};
    ASSERT_EQ(::stat(trashRoot_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Putting back must also remove the info, or the name would stay taken in the Trash with no
    // item behind it. No folder identity is passed here.
    trash_.restore(*moved, fixture_.path("home/with space.bin"), std::nullopt);
    EXPECT_EQ(read(fixture_.path("home/with space.bin")), FixtureBuilder::patternBytes(1, 5000));
    EXPECT_FALSE(exists(trashRoot_ + "/info/with space.bin.trashinfo"));
}

TEST_F(FileManagerTrashServiceTest, NamesTakenInTheTrashAreNeverReplaced) {
    fixture_.file("home/a.txt", "mine");
    // Another item's info holds "a.txt"; an item without info holds "a 2.txt".
    fixture_.file("data/Trash/info/a.txt.trashinfo", "[Trash Info]\nPath=/elsewhere/a.txt\n");
    fixture_.file("data/Trash/files/a.txt", "theirs");
    fixture_.file("data/Trash/files/a 2.txt", "orphan");
    // "a.txt" is taken in both folders and "a 2.txt" in "files" alone, so the search goes on to "a
    // 3.txt". The number goes before the extension.
    const auto moved = move(fixture_.path("home/a.txt"));
    EXPECT_EQ(moved, trashRoot_ + "/files/a 3.txt");
    EXPECT_EQ(read(trashRoot_ + "/files/a.txt"), "theirs");
    EXPECT_EQ(read(trashRoot_ + "/files/a 2.txt"), "orphan");
    EXPECT_EQ(read(*moved), "mine");
    // A reservation tried for "a 2.txt" must not stay behind: it would make the orphan look like
    // an item that came from "home/a.txt".
    EXPECT_FALSE(exists(trashRoot_ + "/info/a 2.txt.trashinfo"));
    EXPECT_TRUE(exists(trashRoot_ + "/info/a 3.txt.trashinfo"));
}

TEST_F(FileManagerTrashServiceTest, ALongNameLeavesRoomForTheInfoExtension) {
    // 255 bytes is the longest name common Linux file systems take, and ".trashinfo" needs 10 of
    // them, so 245 are left. The item itself is shortened as well, because the item and its info
    // are paired by name.
    const std::string name(255, 'n');
    fixture_.file("home/" + name, "long");
    const auto moved = move(fixture_.path("home/" + name));
    ASSERT_TRUE(moved);
    EXPECT_EQ(fs::path(*moved).filename().string(), std::string(245, 'n'));
    EXPECT_TRUE(exists(trashRoot_ + "/info/" + std::string(245, 'n') + ".trashinfo"));
}

TEST_F(FileManagerTrashServiceTest, AFailedRecordLeavesEverythingInPlace) {
    fixture_.file("home/a.txt", "mine");
    // The callback stands for a journal that cannot be written. Its exception must come out with
    // its own type, the item must not have moved, and the reservation already on disk must be
    // taken back.
    EXPECT_THROW(
        move(fixture_.path("home/a.txt"), [](const std::string&) { throw std::runtime_error("journal"); }),
        std::runtime_error);
    EXPECT_EQ(read(fixture_.path("home/a.txt")), "mine");
    // is_empty fails on a missing folder, so this also shows that the move got as far as making
    // "info".
    EXPECT_TRUE(fs::is_empty(trashRoot_ + "/info"));
}

TEST_F(FileManagerTrashServiceTest, RefusalsLeaveTheItemInPlace) {
    fixture_.file("home/real/f", "behind a link");
    fixture_.symbolicLink("home/link", fixture_.path("home/real"));
    // A link on the way is never followed: the item is not even reached.
    EXPECT_THROW(ItemLocation::reached(fixture_.path("home/link/f")), std::system_error);
    // The same case that reports an item missing from the Trash also reports a source that does
    // not exist.
    EXPECT_EQ(failureOf([&] { move(fixture_.path("home/none")); }), Case::itemMissingFromTrash);
    // The root folder has no folder above it to be moved out of.
    EXPECT_EQ(failureOf([&] { move("/"); }), Case::failed);
    EXPECT_TRUE(exists(fixture_.path("home/real/f")));

    fixture_.file("home/locked", "kept");
    // Declared after the fixture, so the flag is cleared before the tree is removed; an immutable
    // file could not be deleted. Where the flag does not take, this part is passed over and the
    // rest of the test still counts.
    const testing::ScopedImmutable immutable(fixture_.path("home/locked"));
    if (immutable.applied()) {
        EXPECT_EQ(failureOf([&] { move(fixture_.path("home/locked")); }), Case::locked);
        EXPECT_TRUE(exists(fixture_.path("home/locked")));
    }
    // A refusal may come before "info" is made, and is_empty would throw on a missing folder, so
    // existence is asked first.
    EXPECT_FALSE(exists(trashRoot_ + "/info") && !fs::is_empty(trashRoot_ + "/info"));
}

TEST_F(FileManagerTrashServiceTest, AFolderTheUserCannotChangeRefusesWithPermissionDenied) {
    // Removing a name needs write permission on its folder, not on the item. The folders above get
    // 0755 so that the other user can reach the item, and "fixed" gets 0555 so that the move out
    // of it is what fails.
    fixture_.file("home/fixed/item", "stays");
    fixture_.directory("nobody-data");
    ::chmod(fixture_.path("").c_str(), 0755);
    ::chmod(fixture_.path("home").c_str(), 0755);
    ::chmod(fixture_.path("home/fixed").c_str(), 0555);
    ::chown(fixture_.path("nobody-data").c_str(), unprivileged::userID, unprivileged::userID);
    const auto item = fixture_.path("home/fixed/item");
    const auto nobodyData = fixture_.path("nobody-data");
    const int result = unprivileged::run([&] {
        // The other user gets a data folder of its own that it can write to, so the refusal cannot
        // come from the Trash side.
        const testing::ScopedDataHome data(nobodyData);
        const auto failure =
            failureOf([&] { FileManagerTrashService().moveToTrash(ItemLocation::reached(item)); });
        if (failure != Case::permissionDenied)
            return 1;
        // The reservation made before the failed move must be gone again; 2 tells a leftover from
        // a wrong error, which gives 1.
        return fs::is_empty(nobodyData + "/Trash/info") ? 0 : 2;
    });
    if (result == unprivileged::failedToRun)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read(item), "stays");
}

TEST_F(FileManagerTrashServiceTest, AReservationIsWrittenWholeUnderItsOwnName) {
    fixture_.file("home/a.txt", "mine");
    const auto moved = move(fixture_.path("home/a.txt"), [&](const std::string&) {
        // Listing "info" in the middle of a move shows what another program would see then: one
        // complete file under its final name, with no ".sorvik-partial-" name beside it.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(trashRoot_ + "/info"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"a.txt.trashinfo"});
        EXPECT_TRUE(infoOf("a.txt").starts_with("[Trash Info]\nPath=")) << infoOf("a.txt");
    });
    ASSERT_TRUE(moved);
}

TEST_F(FileManagerTrashServiceTest, PutBackRefusesAPathThroughALink) {
    // The original folder, or a folder above it, replaced by a link to a folder outside.
    const struct {
        const char* label;
        const char* item;
        const char* replaced;
        const char* outside;
    } cases[] = {
        {"the folder itself", "home/d/a.txt", "home/d", "outside"},
        {"a folder above it", "home/d/e/a.txt", "home/d", "outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with fresh folders but keeps the Trash. The refused "a.txt" of the
        // first case is still there, so the second one is moved to another name, and the test uses
        // the returned path.
        fs::remove_all(fixture_.path("home"));
        fs::remove_all(fixture_.path("outside"));
        fixture_.file(c.item, "mine");
        const auto original = fixture_.path(c.item);
        const auto moved = move(original);
        ASSERT_TRUE(moved);
        // "outside/e" is there so that the original path still resolves through the link. In the
        // second case "home/d/e/a.txt" would lead to "outside/e/a.txt", so the refusal comes from
        // the link and not from a folder that is missing.
        fixture_.directory("outside/e");
        fs::rename(fixture_.path(c.replaced), fixture_.path("moved-away"));
        fixture_.symbolicLink(c.replaced, fixture_.path(c.outside));
        EXPECT_EQ(failureOf([&] { trash_.restore(*moved, original, std::nullopt); }),
                  Case::originalFolderMissing);
        EXPECT_FALSE(exists(fixture_.path("outside/a.txt")));
        EXPECT_FALSE(exists(fixture_.path("outside/e/a.txt")));
        // A refused put back leaves the item in the Trash, where it can be tried again.
        EXPECT_EQ(read(*moved), "mine");
        fs::remove_all(fixture_.path("moved-away"));
    }
}

TEST_F(FileManagerTrashServiceTest, ReleasingReservationsRemovesOnlyUnusedInfoOfThatPath) {
    const auto original = fixture_.path("home/a file");
    fixture_.file("home/a file", "still here");
    const auto info = TrashInfo::contents(original, 0);
    // Reserved and never used; used by an item in the Trash; another path's.
    fixture_.file("data/Trash/info/a file.trashinfo", info);
    // Has the same text as the first info, so the item in "files" is the one thing that tells a
    // used reservation from an unused one.
    fixture_.file("data/Trash/info/a file 2.trashinfo", info);
    fixture_.file("data/Trash/files/a file 2", "moved earlier");
    fixture_.file("data/Trash/info/b.trashinfo", TrashInfo::contents(fixture_.path("home/b"), 0));
    // Cut off while written: empty, or still under its temporary name; an empty one with its item.
    fixture_.file("data/Trash/info/c.trashinfo", "");
    fixture_.file("data/Trash/info/.sorvik-partial-1", info);
    fixture_.file("data/Trash/info/.sorvik-partial-2", "");
    fixture_.file("data/Trash/info/d.trashinfo", "");
    fixture_.file("data/Trash/files/d", "someone else's");
    // An empty info names no path to compare, so it goes when "files" has no item of its name: "c"
    // is removed and "d" is kept.
    trash_.releaseReservations(original);
    EXPECT_FALSE(exists(trashRoot_ + "/info/a file.trashinfo"));
    EXPECT_TRUE(exists(trashRoot_ + "/info/a file 2.trashinfo"));
    EXPECT_TRUE(exists(trashRoot_ + "/info/b.trashinfo"));
    EXPECT_FALSE(exists(trashRoot_ + "/info/c.trashinfo"));
    EXPECT_FALSE(exists(trashRoot_ + "/info/.sorvik-partial-1"));
    EXPECT_FALSE(exists(trashRoot_ + "/info/.sorvik-partial-2"));
    EXPECT_TRUE(exists(trashRoot_ + "/info/d.trashinfo"));
    // The reservation was for this path, but releasing it touches the info alone and never the
    // item.
    EXPECT_EQ(read(original), "still here");
}

// A socket bound at the path and left there, as a program that listens on it leaves it.
void makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the array, because the copy below also takes the ending zero
    // byte.
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The descriptor is closed on return, but the name stays in the folder: closing a bound socket
    // does not unlink it.
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_TRUE(socket) << std::strerror(errno);
    ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
}

// The Trash is shared with every program of the user: what stands in "info" under a reservation's
// name without an item in "files" may be a named pipe or a socket, which no reservation of ours is.
TEST_F(FileManagerTrashServiceTest, ReleasingReservationsPassesOverPipesAndSocketsWithoutWaiting) {
    const auto original = fixture_.path("home/a file");
    fixture_.file("home/a file", "still here");
    fixture_.file("data/Trash/info/a file.trashinfo", TrashInfo::contents(original, 0));
    const auto info = trashRoot_ + "/info/";
    // One pipe has the name of a finished reservation and the other that of a partial one, so both
    // kinds of name are met.
    const std::vector<std::string> pipes{info + "pipe.trashinfo", info + ".sorvik-partial-pipe"};
    for (const auto& pipe : pipes)
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const auto socket = info + "socket.trashinfo";
    makeSocket(socket);
    std::vector<std::pair<std::string, struct stat>> others;
    for (const auto& path : {pipes[0], pipes[1], socket}) {
        struct stat status {};
        ASSERT_EQ(::lstat(path.c_str(), &status), 0) << path;
        others.emplace_back(path, status);
    }

    // Opening a pipe to read normally waits for a writer, and none comes here. A release that
    // opened one that way would hang instead of ending by itself.
    EXPECT_TRUE(pipeWatchdog::endsByItself(pipes, [&] { trash_.releaseReservations(original); }));
    EXPECT_FALSE(exists(info + "a file.trashinfo"));
    for (const auto& [path, before] : others) {
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << path << " was removed";
        // The same inode and mode show that the item was left alone, not removed and made again
        // under its name.
        EXPECT_EQ(after.st_ino, before.st_ino) << path;
        EXPECT_EQ(after.st_mode, before.st_mode) << path;
    }
    EXPECT_EQ(read(original), "still here");
}

class OtherMountTest : public FileManagerTrashServiceTest {
protected:
    OtherMountTest() : mount_(fixture_.path("mnt")) { fixture_.directory("mnt"); }

    // Mounts a tmpfs at "mnt" with one file in it, then runs the check.
    void runOnTmpfs(const std::function<int()>& check) {
        // The mount is made in a mount namespace of its own, so the rest of the system does not
        // see it. The number the check returns comes back as the result: cannotMount skips the
        // test and anything else but 0 fails it.
        const int result = inOwnMountNamespace([&] {
            if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "mode=0755") != 0)
                return cannotMount;
            // The stream is a temporary, closed at the end of the statement, so the bytes are
            // written before the check reads them or remounts.
            std::ofstream(mount_ + "/x.bin") << "on tmpfs";
            return check();
        });
        if (result == cannotMount)
            GTEST_SKIP()
                << "this machine does not let the tests mount a tmpfs in a mount namespace of their own";
        EXPECT_EQ(result, 0);
    }

    std::string mount_;
};

TEST_F(OtherMountTest, GoesToTheTrashAtTheTopOfItsMount) {
    runOnTmpfs([&] {
        const auto uid = std::to_string(::geteuid());
        const auto moved = move(mount_ + "/x.bin");
        // An empty result differs from the expected path, so the function returns before the
        // result is dereferenced.
        if (moved != mount_ + "/.Trash-" + uid + "/files/x.bin" || read(*moved) != "on tmpfs")
            return 1;
        // The path is relative to the top of the mount.
        if (read(mount_ + "/.Trash-" + uid + "/info/x.bin.trashinfo").find("\nPath=x.bin\n") ==
            std::string::npos)
            return 2;
        // The home Trash is on another file system, where the item could arrive only as a copy.
        if (exists(trashRoot_ + "/files/x.bin"))
            return 3;
        trash_.restore(*moved, mount_ + "/x.bin", std::nullopt);
        return read(mount_ + "/x.bin") == "on tmpfs" ? 0 : 4;
    });
}

// A link in the home to a folder inside the mount: the Trash is at the mount's top, not at the
// link, and the item's path in it is where the item really lies below that top.
TEST_F(OtherMountTest, ThroughALinkGoesToTheTrashAtTheTopOfTheMountItLeadsTo) {
    runOnTmpfs([&] {
        const auto trashRoot = mount_ + "/.Trash-" + std::to_string(::geteuid());
        fs::create_directories(mount_ + "/sub/scan");
        std::ofstream(mount_ + "/sub/scan/y.bin") << "below a link";
        // The scan root "home/disk/scan" now passes through a link and really is "sub/scan" below
        // the top of the mount.
        fixture_.symbolicLink("home/disk", mount_ + "/sub");
        const auto linked = fixture_.path("home/disk/scan/y.bin");
        // Here the link is part of the scan root and is followed, whereas ItemLocation::reached
        // refuses a link on the way.
        const auto item = ItemLocation::below(fixture_.path("home/disk/scan"), linked);
        // Taken while the item is still in its folder; the put back at the end needs it.
        const auto folder = item.folderIdentity();
        const auto moved = trash_.moveToTrash(item);
        if (moved != trashRoot + "/files/y.bin" || read(*moved) != "below a link")
            return 1;
        if (read(trashRoot + "/info/y.bin.trashinfo").find("\nPath=sub/scan/y.bin\n") == std::string::npos)
            return 2;
        // Neither the folder behind the link nor the home may get a Trash. The home one must not
        // even be created.
        if (exists(fixture_.path("home/disk/.Trash-" + std::to_string(::geteuid()))) || exists(trashRoot_))
            return 3;
        // A reservation made through the link is found through it again.
        std::ofstream(trashRoot + "/info/z.bin.trashinfo") << TrashInfo::contents("sub/scan/z.bin", 0);
        // The path given runs through the link, while the info says "sub/scan/z.bin". They match
        // only once the path is resolved and taken from the top of the mount.
        trash_.releaseReservations(fixture_.path("home/disk/scan/z.bin"));
        if (exists(trashRoot + "/info/z.bin.trashinfo"))
            return 4;
        // The original path runs through a link and must still be accepted. It comes with the
        // folder identity taken before the move, unlike the refused put backs of
        // PutBackRefusesAPathThroughALink, which pass none.
        trash_.restore(*moved, linked, folder);
        return read(mount_ + "/sub/scan/y.bin") == "below a link" &&
                       !exists(trashRoot + "/info/y.bin.trashinfo")
                   ? 0
                   : 5;
    });
}

TEST_F(OtherMountTest, AMountPointIsRefusedAsAMountedVolumeBeforeAnythingIsMadeOnItsFoldersVolume) {
    runOnTmpfs([&] {
        if (failureOf([&] { move(mount_); }) != Case::mountPoint)
            return 1;
        // The folder that holds the mount point is the fixture's own, on the volume below. A Trash
        // would appear there if the mount point were treated as a plain item of that folder.
        if (exists(fixture_.path(".Trash-" + std::to_string(::geteuid()))) || exists(fixture_.path(".Trash")))
            return 2;
        return read(mount_ + "/x.bin") == "on tmpfs" ? 0 : 3;
    });
}

// The climb to the top of the mount meets a folder it may not pass: the item is refused with that
// reason, and no Trash is made in the folder where the climb stopped or anywhere else.
TEST_F(OtherMountTest, AClimbThatCannotReachTheTopRefusesTheItemAndMakesNoTrash) {
    runOnTmpfs([&] {
        // Only "locked" is closed to the other user. The top of the mount and "open" are writable
        // for all, so a Trash could be made in either, and its absence later shows that none was
        // tried there.
        const auto locked = mount_ + "/locked";
        fs::create_directories(locked + "/open");
        std::ofstream(locked + "/open/y.bin") << "below a locked folder";
        ::chmod(mount_.c_str(), 0777);
        ::chmod(locked.c_str(), 0700);
        ::chmod((locked + "/open").c_str(), 0777);
        ::chmod((locked + "/open/y.bin").c_str(), 0666);
        // Opened while the folder can still be passed; the move runs as a user who cannot pass it.
        const auto item = ItemLocation::below(locked + "/open", locked + "/open/y.bin");
        const int result = unprivileged::run([&] {
            const auto failure = failureOf([&] { trash_.moveToTrash(item); });
            return failure == Case::permissionDenied ? 0 : 1;
        });
        if (result != 0)
            return result == unprivileged::failedToRun ? 2 : 3;
        // Looks at the top, at the folder that stops the climb and at the item's own folder. The
        // name carries the id of the unprivileged user, since that is who would have made it.
        for (const auto& folder : {mount_, locked, locked + "/open"})
            for (const auto& name : {std::string(".Trash"), ".Trash-" + std::to_string(unprivileged::userID)})
                if (exists(folder + "/" + name))
                    return 4;
        return read(locked + "/open/y.bin") == "below a locked folder" ? 0 : 5;
    });
}

TEST_F(OtherMountTest, UsesAStickySharedTrash) {
    runOnTmpfs([&] {
        // The mode is set in a second step because the umask would cut the bits given at creation.
        // The sticky bit keeps users from removing each other's entries in a folder open to all.
        fs::create_directory(mount_ + "/.Trash");
        ::chmod((mount_ + "/.Trash").c_str(), 01777);
        const auto moved = move(mount_ + "/x.bin");
        // Inside the shared Trash the user's part is a folder named by the bare id, without the
        // ".Trash-" used at the top of a mount.
        return moved == mount_ + "/.Trash/" + std::to_string(::geteuid()) + "/files/x.bin" ? 0 : 1;
    });
}

TEST_F(OtherMountTest, WithoutAUsableTrashNothingMoves) {
    runOnTmpfs([&] {
        // A shared Trash that is not sticky, and a file where the user's own Trash would go.
        fs::create_directory(mount_ + "/.Trash");
        std::ofstream(mount_ + "/.Trash-" + std::to_string(::geteuid())) << "not a folder";
        if (failureOf([&] { move(mount_ + "/x.bin"); }) != Case::unsupportedVolume)
            return 1;
        // The item must stay where it is and not fall back to the home Trash on the other file
        // system.
        return read(mount_ + "/x.bin") == "on tmpfs" && !exists(trashRoot_ + "/files/x.bin") ? 0 : 2;
    });
}

TEST_F(OtherMountTest, AReadOnlyMountRefusesWithPermissionDenied) {
    runOnTmpfs([&] {
        // The file was written before this remount, so there is something to refuse. Where
        // remounting is not allowed, cannotMount makes the caller skip the test.
        if (::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return cannotMount;
        // A read-only volume has its own reason: it is not reported as unsupportedVolume, although
        // no Trash can be made on it either.
        if (failureOf([&] { move(mount_ + "/x.bin"); }) != Case::permissionDenied)
            return 1;
        return read(mount_ + "/x.bin") == "on tmpfs" ? 0 : 2;
    });
}

} // namespace
} // namespace sorvik
