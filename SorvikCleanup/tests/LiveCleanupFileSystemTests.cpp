/*
 * Checks what LiveCleanupFileSystem reports for real paths: a file, a folder, a link, a missing
 * item, an immutable one and one behind a closed folder. The main distinction is between a path
 * known to be missing and one that could not be examined, which differ in the first two flags of
 * FileSystemFacts. The tests that depend on the file system or on the user skip when the condition
 * cannot be set up.
 */
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

TEST(LiveCleanupFileSystem, FactsOfEachKindOfPath) {
    FixtureBuilder fixture("facts");
    fixture.file("file", 3);
    fixture.directory("folder");
    fixture.symbolicLink("link", fixture.path("folder"));
    const LiveCleanupFileSystem fileSystem;

    const auto file = fileSystem.facts(fixture.path("file"));
    EXPECT_EQ(file, (FileSystemFacts{true, true, testing::inodeOf(fixture.path("file")), false, false, false,
                                     testing::birthOf(fixture.path("file"))}));
    const auto folder = fileSystem.facts(fixture.path("folder"));
    EXPECT_TRUE(folder.isDirectory && !folder.isSymbolicLink);
    // The link points to a folder, yet the facts and the inode are those of the link, so it is not
    // followed.
    const auto link = fileSystem.facts(fixture.path("link"));
    EXPECT_TRUE(link.isSymbolicLink && !link.isDirectory);
    EXPECT_EQ(link.fileIdentifier, testing::inodeOf(fixture.path("link")));

    const FileSystemFacts missing{false, true, std::nullopt, false, false, false, std::nullopt};
    EXPECT_EQ(fileSystem.facts(fixture.path("none")), missing);
    // A path below a plain file fails with ENOTDIR rather than ENOENT, and must still count as
    // missing.
    EXPECT_EQ(fileSystem.facts(fixture.path("file/below")), missing);
}

TEST(LiveCleanupFileSystem, ImmutableItemsAreLocked) {
    FixtureBuilder fixture("facts-locked");
    fixture.file("file", 3);
    // Declared after the fixture and so destroyed before it; a file that is still immutable could
    // not be deleted.
    const testing::ScopedImmutable immutable(fixture.path("file"));
    if (!immutable.applied())
        GTEST_SKIP() << "this file system or user cannot set the immutable flag";
    EXPECT_TRUE(LiveCleanupFileSystem().facts(fixture.path("file")).isLocked);
}

TEST(LiveCleanupFileSystem, AnUnsearchableFolderHidesWhatIsInside) {
    FixtureBuilder fixture("facts-closed");
    fixture.file("closed/file", 3);
    ::chmod(fixture.path("").c_str(), 0755);
    ::chmod(fixture.path("closed").c_str(), 0700);
    const auto path = fixture.path("closed/file");
    // Mode 0700 stops other users from searching the folder, but root passes it, so the lookup has
    // to run as an unprivileged user.
    const int result = unprivileged::run([&] {
        const auto facts = LiveCleanupFileSystem().facts(path);
        // The reverse of a missing path in the first two flags: true then false, where a missing
        // path has false then true.
        return facts == FileSystemFacts{true, false, std::nullopt, false, false, false, std::nullopt} ? 0 : 1;
    });
    if (result == unprivileged::failedToRun)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace sorvik
