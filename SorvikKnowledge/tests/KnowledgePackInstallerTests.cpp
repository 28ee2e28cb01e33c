/*
 * Runs installs against a folder inside a test fixture, using packs signed with a freshly
 * generated key that the installer trusts. A test writes an offered file, calls install with the
 * version said to be in use, and then looks at the returned descriptor, the error or the files on
 * disk. The version in use comes from the caller, so a second install has to pass the number of
 * the first. A refused offer must leave the folder as it was.
 */
#include "SorvikKnowledge/DisabledKnowledgePackUpdateSource.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikKnowledge/KnowledgePackInstaller.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;
using Error = KnowledgePackError;

// One day after the creation date of the offered packs, so they do not lie in the future at the
// time of install.
const Date now = kf::fixedDate.adding(86'400);

// Sorted because a directory iterator gives no fixed order. A folder that does not exist makes the
// iterator throw.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Read in binary mode so that the comparison is byte for byte. A file that cannot be opened yields
// an empty string.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Members are initialised in the order declared: folder needs fixture, and installer needs both
// folder and key, so the order must stay. Each test gets a new object and with it a new key.
struct InstallerFixture : ::testing::Test {
    FixtureBuilder fixture{"knowledge-installer"};
    Ed25519PrivateKey key = Ed25519PrivateKey::generate();
    std::string folder = fixture.path("data/Knowledge");
    KnowledgePackInstaller installer{folder, kf::trustPolicy(key, "main")};

    // Signs with the key and identifier the installer trusts, so an offer is refused for its
    // version or by another installer's policy, not for its signature. Tests that need two offers
    // side by side give them different names.
    std::string offer(std::int64_t version, std::string_view name = "offered.svknowledge") {
        const auto pack = kf::pack({kf::entry({.title = "Pip cache", .pattern = "~/Library/Caches/pip"})},
                                   version, "org.example.pack", kf::fixedDate);
        return fixture.file(name, kf::signedPackData(pack, key, "main")).string();
    }

    // Turns the thrown error into a value to compare. If the install succeeds, the failure is
    // recorded first and noTrustedKeys is returned merely to have a result.
    Error installFailure(const std::string& path, std::int64_t versionInUse) {
        try {
            installer.install(path, versionInUse, "1.0", now);
        } catch (const Error& error) {
            return error;
        }
        ADD_FAILURE() << "installed " << path;
        return Error::noTrustedKeys();
    }
};

TEST_F(InstallerFixture, InstallsTheChosenBytesPrivatelyAndLeavesNoTemporaryFile) {
    EXPECT_FALSE(installer.hasInstalledPack());
    const auto path = offer(3);
    const auto descriptor = installer.install(path, 2, "1.0", now);
    EXPECT_EQ(descriptor.origin, KnowledgePackOrigin::installed);
    EXPECT_EQ(descriptor.version, 3);
    EXPECT_EQ(descriptor.entryCount, 1);
    EXPECT_TRUE(installer.hasInstalledPack());
    EXPECT_EQ(installer.installedPackPath(), folder + "/installed-pack.svknowledge");
    // The installed file is the signed file byte for byte, not a pack encoded anew, so its
    // signature still fits.
    EXPECT_EQ(contentsOf(installer.installedPackPath()), contentsOf(path));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"installed-pack.svknowledge"});
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0700 lets only the owner list,
    // enter or change the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(InstallerFixture, SecondInstallReplacesTheFirst) {
    installer.install(offer(3, "a.svknowledge"), 2, "1.0", now);
    const auto newer = offer(4, "b.svknowledge");
    EXPECT_EQ(installer.install(newer, 3, "1.0", now).version, 4);
    // Comparing with the second offer shows that the contents changed, since both installs use the
    // same file name.
    EXPECT_EQ(contentsOf(installer.installedPackPath()), contentsOf(newer));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"installed-pack.svknowledge"});
}

TEST_F(InstallerFixture, PackNotNewerThanTheOneInUseWritesNothing) {
    const auto path = offer(3);
    // Covers the equal version, 3 against 3, and the older one, 3 against 4; an offer must be
    // strictly newer.
    for (const std::int64_t inUse : {3, 4}) {
        const auto error = installFailure(path, inUse);
        EXPECT_EQ(error, Error::notNewer(inUse, 3));
    }
    EXPECT_EQ(installFailure(path, 3).message(),
              "This pack (version 3) is not newer than the installed one (version 3).");
    // The folder does not even exist, so the version is compared before anything is created.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(InstallerFixture, RefusedFilesLeaveTheInstalledPackAlone) {
    installer.install(offer(3, "a.svknowledge"), 2, "1.0", now);
    const auto before = contentsOf(installer.installedPackPath());
    // Has a format version but no payload or signature, so it fails as an envelope.
    const auto bare = fixture.file("bare.svknowledge", std::string_view("{\"formatVersion\": 1}")).string();
    EXPECT_EQ(installFailure(bare, 3), Error::notSigned());
    EXPECT_EQ(installFailure(fixture.path("missing.svknowledge"), 3).which(), Error::Case::unreadable);
    // A second installer on the same folder, but with a policy that trusts no key. Version 5 would
    // be new enough, so trust is what stops it.
    const KnowledgePackInstaller untrusting(folder, KnowledgeTrustPolicy::untrusted());
    EXPECT_THROW(untrusting.install(offer(5, "c.svknowledge"), 3, "1.0", now), Error);
    EXPECT_EQ(contentsOf(installer.installedPackPath()), before);
}

TEST_F(InstallerFixture, FolderThatCannotBeUsedIsUnreadable) {
    // Puts a file where the folder belongs, so no directory can be made or used there. The error
    // is unreadable even though the offered pack itself could be read.
    fixture.file("data/Knowledge", 1);
    EXPECT_EQ(installFailure(offer(3), 2).which(), Error::Case::unreadable);
}

// Removal may be called at any time: before the first install and again after a removal it does
// nothing and does not throw.
TEST_F(InstallerFixture, RemovingTheInstalledPack) {
    EXPECT_NO_THROW(installer.removeInstalledPack());
    installer.install(offer(3), 2, "1.0", now);
    installer.removeInstalledPack();
    EXPECT_FALSE(installer.hasInstalledPack());
    EXPECT_NO_THROW(installer.removeInstalledPack());
}

TEST(KnowledgePackInstallerTests, DefaultFolderIsNextToTheDatabase) {
    // Only the end of the path is compared, which keeps the test independent of what comes before
    // it.
    EXPECT_TRUE(KnowledgePackInstaller::defaultDirectory().ends_with("/Sorvik/Knowledge"));
}

TEST(DisabledKnowledgePackUpdateSourceTests, RefusesToDownload) {
    const DisabledKnowledgePackUpdateSource source;
    EXPECT_EQ(source.identifier(), "disabled");
    // The disabled source reports its refusal as an ordinary pack error of the unreadable kind, so
    // callers can handle it like a failed read.
    try {
        source.fetchLatestPack();
        FAIL() << "fetched";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  "The knowledge pack could not be read: Sorvik does not download knowledge packs. "
                  "Packs are installed from a file you choose.");
    }
}

} // namespace
} // namespace sorvik
