/*
 * Checks that the lock excludes a second holder in the same process and in another one, and that
 * taking it neither follows a link nor changes the mode of an existing folder. A lock is held by
 * the value acquire returns, so scope decides when it is free. An ordinary refusal is an empty
 * result, while a path or folder that must not be used throws std::system_error.
 */
#include "Sorvik/Services/InstanceLock.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik {
namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    FixtureBuilder folder("InstanceLock");
    const auto path = folder.path("Sorvik.lock");
    {
        const auto first = InstanceLock::acquire(path);
        ASSERT_TRUE(first);
        EXPECT_FALSE(InstanceLock::acquire(path));

        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // The block above has ended and destroyed the first lock, so the same path can be taken again.
    EXPECT_TRUE(InstanceLock::acquire(path));
}

TEST(InstanceLock, AnotherProcessIsRefusedWhileTheLockIsHeld) {
    FixtureBuilder folder("InstanceLock");
    const auto path = folder.path("Sorvik.lock");
    const auto held = InstanceLock::acquire(path);
    ASSERT_TRUE(held);
    const auto child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the file anew, because the descriptor inherited from the parent shares the
    // parent's lock. It exits with 0 only if the open worked and flock was refused with
    // EWOULDBLOCK. _exit skips destructors, so the child does not clean up the fixture the parent
    // still uses.
    if (child == 0) {
        // Only async-signal-safe calls after fork in a threaded test program.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(InstanceLock, ALinkInPlaceOfTheFileIsNeverFollowed) {
    FixtureBuilder folder("InstanceLock");
    const auto path = folder.path("Sorvik.lock");
    // The link dangles: an open that followed it with O_CREAT would create "elsewhere", which the
    // last check would find.
    std::filesystem::create_symlink(folder.path("elsewhere"), path);
    EXPECT_THROW(InstanceLock::acquire(path), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(folder.path("elsewhere")));
}

// The data home may be shared like /tmp: the lock's own folder is made inside it and the shared one
// keeps its mode; a data folder that others can write to is refused and keeps its mode too.
TEST(InstanceLock, DefaultPathNeverChangesTheModeOfAnExistingFolder) {
    FixtureBuilder folder("InstanceLock");
    folder.directory("shared");
    const auto shared = folder.path("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", shared);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // 07777 keeps the sticky bit, so 01777 turning into 0777 would be noticed.
        return info.st_mode & 07777;
    };

    // The call also creates the Sorvik folder, which the mode checks below rely on.
    EXPECT_EQ(InstanceLock::defaultPath(), shared + "/Sorvik/Sorvik.lock");
    EXPECT_EQ(modeOf(shared), 01777u);
    EXPECT_EQ(modeOf(shared + "/Sorvik"), 0700u);

    ASSERT_EQ(::chmod((shared + "/Sorvik").c_str(), 01777), 0);
    EXPECT_THROW(InstanceLock::defaultPath(), std::system_error);
    EXPECT_EQ(modeOf(shared + "/Sorvik"), 01777u);
}

} // namespace
} // namespace sorvik
