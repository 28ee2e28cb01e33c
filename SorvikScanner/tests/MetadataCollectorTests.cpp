/*
 * Checks what is reported about a single item and about the volume that holds it, against real
 * files, links, attributes and mounts. Expected values come from independent sources where
 * possible: lstat, the mount table and df. Tests that need root, user attributes, a tmpfs or a
 * loop volume skip themselves when the machine can't provide them. Item facts describe the path
 * itself, never the target of a link, and the volume name of an item agrees with volumeInfo.
 */
#include "SorvikCore/MountTable.hpp"
#include "SorvikCore/ScanScopeKind.hpp"
#include "SorvikScanner/ExtendedAttributes.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikTestSupport/DiskFree.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/LoopVolume.hpp"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace sorvik {
namespace {

// Sets a user attribute on the item itself; false when the file system does not keep them.
bool setAttribute(const std::string& path, const std::string& name, const std::string& value) {
    // With flags 0 the call creates the attribute or replaces an existing value. The size is
    // passed along, so values may hold any bytes or be empty.
    return ::lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

class DeepMetadataOfFixtures : public ::testing::Test {
protected:
    FixtureBuilder fixture{"Metadata"};
    MetadataCollector collector;

    // Support depends on the file system below the fixture, so it is found out by writing an
    // attribute to a real file there.
    bool keepsUserAttributes() {
        return setAttribute(fixture.file("probe", 0).string(), "user.sorvik.probe", "1");
    }
};

TEST_F(DeepMetadataOfFixtures, AMissingPathGivesOnlyTheSystemsErrorText) {
    const auto metadata = collector.deepMetadata(fixture.path("absent"));
    DeepMetadata expected;
    expected.errors = {std::strerror(ENOENT)};
    // Comparing the whole value also proves that every other field keeps its default when the item
    // can't be read.
    EXPECT_EQ(metadata, expected);
}

TEST_F(DeepMetadataOfFixtures, ModeTextShowsTheNinePermissionBitsOnly) {
    // The set-user-ID bit of 04777 and the sticky bit of 01703 must leave no trace, where ls would
    // show an s or a t. The digits 7, 0 and 3 of the latter give rwx, --- and -wx.
    const struct {
        mode_t mode;
        const char* text;
    } cases[] = {
        {0644, "rw-r--r--"}, {0755, "rwxr-xr-x"},  {0640, "rw-r-----"},
        {0000, "---------"}, {04777, "rwxrwxrwx"}, {01703, "rwx----wx"},
    };
    for (const auto& item : cases) {
        const auto path = fixture.file("mode", 10).string();
        ASSERT_EQ(::chmod(path.c_str(), item.mode), 0);
        EXPECT_EQ(collector.deepMetadata(path).permissions, item.text) << std::oct << item.mode;
    }
}

TEST_F(DeepMetadataOfFixtures, StatusFacts) {
    const auto path = fixture.file("report.txt", 100).string();
    // The second name has to exist before the metadata is read, as it raises the link count from 1
    // to 2.
    fixture.hardLink("second-name.txt", "report.txt");
    struct stat status {};
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);

    const auto metadata = collector.deepMetadata(path);
    EXPECT_EQ(metadata.linkCount, 2);
    EXPECT_EQ(metadata.fileIdentifier, status.st_ino);
    EXPECT_FALSE(metadata.isHidden);
    EXPECT_FALSE(metadata.isSymbolicLink);
    EXPECT_FALSE(metadata.isPackage);
    EXPECT_TRUE(metadata.errors.empty());
    EXPECT_FALSE(metadata.typeIdentifier);
    EXPECT_FALSE(metadata.codeSignature);
    EXPECT_FALSE(metadata.quarantineAgent);
    // An owner without an account gives null here, and the name is then not compared. The lookup
    // comes after deepMetadata because getpwuid may return static storage that another lookup
    // overwrites.
    if (const auto* account = ::getpwuid(status.st_uid)) {
        EXPECT_EQ(metadata.ownerName, account->pw_name);
    }

    EXPECT_TRUE(collector.deepMetadata(fixture.file(".profile", 1).string()).isHidden);
    // The suffix alone doesn't make a package: Tool.app is a directory and counts, Notes.app is a
    // file and doesn't.
    EXPECT_TRUE(collector.deepMetadata(fixture.directory("Tool.app").string()).isPackage);
    EXPECT_FALSE(collector.deepMetadata(fixture.file("Notes.app", 1).string()).isPackage) << "a file";
}

TEST_F(DeepMetadataOfFixtures, AnOwnerWithoutAnAccountIsShownByNumber) {
    constexpr uid_t user = 54'321;
    constexpr gid_t group = 54'322;
    // The test needs a number that no account uses, or the owner would be shown by name.
    if (::getpwuid(user))
        GTEST_SKIP() << "user " << user << " has an account on this machine";
    const auto path = fixture.file("orphan", 1).string();
    // Giving a file to another user takes privileges, so an ordinary test run ends here.
    if (::lchown(path.c_str(), user, group) != 0)
        GTEST_SKIP() << "cannot give a file away without root: " << std::strerror(errno);

    const auto metadata = collector.deepMetadata(path);
    EXPECT_EQ(metadata.ownerName, "54321");
    EXPECT_EQ(metadata.groupName, "54322");
}

TEST_F(DeepMetadataOfFixtures, ALinkIsDescribedItselfNeverItsTarget) {
    fixture.directory("Real.app");
    // The folder "elsewhere" doesn't exist, and tidying the text would give "Real.app", so the
    // comparison below notices any normalising. Both the link's name and its target end in .app,
    // yet a link is no package.
    const auto link = fixture.symbolicLink("Shortcut.app", "elsewhere/../Real.app").string();
    const auto dangling = fixture.symbolicLink("dangling", "/nonexistent/target").string();

    const auto metadata = collector.deepMetadata(link);
    EXPECT_TRUE(metadata.isSymbolicLink);
    EXPECT_EQ(metadata.symbolicLinkDestination, "elsewhere/../Real.app") << "as stored, not resolved";
    EXPECT_FALSE(metadata.isPackage);
    // Linux gives symbolic links the mode 0777. The target's own mode would normally show here if
    // the link were followed.
    EXPECT_EQ(metadata.permissions, "rwxrwxrwx");
    EXPECT_EQ(collector.deepMetadata(dangling).symbolicLinkDestination, "/nonexistent/target");
    // A missing target is no error, because the link itself can be read.
    EXPECT_TRUE(collector.deepMetadata(dangling).errors.empty());
}

TEST_F(DeepMetadataOfFixtures, DownloadSourcesComeFromTheFreedesktopAttributes) {
    if (!keepsUserAttributes())
        GTEST_SKIP() << "the fixture's file system keeps no user extended attributes";
    // The origin comes first in the list and the referrer second, and an absent one leaves no gap.
    // The origin of binary.zip is not valid UTF-8, so it is left out without losing the referrer.
    const struct {
        const char* name;
        std::optional<std::string> origin;
        std::optional<std::string> referrer;
        std::vector<std::string> sources;
    } cases[] = {
        {"both.zip",
         "https://example.org/both.zip",
         "https://example.org/",
         {"https://example.org/both.zip", "https://example.org/"}},
        {"origin.zip", "https://example.org/origin.zip", std::nullopt, {"https://example.org/origin.zip"}},
        {"referrer.zip", std::nullopt, "https://example.org/page", {"https://example.org/page"}},
        {"binary.zip", std::string("https://\xff\xfe/x"), "https://example.org/", {"https://example.org/"}},
        {"plain.zip", std::nullopt, std::nullopt, {}},
    };
    for (const auto& item : cases) {
        const auto path = fixture.file(item.name, 10).string();
        // Written referrer first: the order of the list does not follow the order of writing.
        if (item.referrer) {
            ASSERT_TRUE(setAttribute(path, MetadataCollector::referrerAttribute, *item.referrer));
        }
        if (item.origin) {
            ASSERT_TRUE(setAttribute(path, MetadataCollector::originAttribute, *item.origin));
        }
        EXPECT_EQ(collector.deepMetadata(path).downloadSources, item.sources) << item.name;
    }
}

TEST_F(DeepMetadataOfFixtures, AttributeNamesAreListedWithoutFollowingALink) {
    if (!keepsUserAttributes())
        GTEST_SKIP() << "the fixture's file system keeps no user extended attributes";
    const auto path = fixture.file("download.iso", 10).string();
    ASSERT_TRUE(setAttribute(path, "user.first", "1"));
    ASSERT_TRUE(setAttribute(path, MetadataCollector::originAttribute, "https://example.org/download.iso"));
    const auto link = fixture.symbolicLink("link.iso", path).string();

    const auto names = collector.deepMetadata(path).extendedAttributeNames;
    // The names are searched for rather than compared as a list, since the system may add
    // attributes of its own, such as a security label.
    EXPECT_NE(std::find(names.begin(), names.end(), "user.first"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), MetadataCollector::originAttribute), names.end());
    EXPECT_EQ(ExtendedAttributes::names(path).size(), names.size());

    // Linux keeps no user attributes on symbolic links, so finding user.first here would mean that
    // the target was read.
    const auto ofLink = collector.deepMetadata(link);
    EXPECT_EQ(
        std::find(ofLink.extendedAttributeNames.begin(), ofLink.extendedAttributeNames.end(), "user.first"),
        ofLink.extendedAttributeNames.end());
    EXPECT_TRUE(ofLink.downloadSources.empty());
}

// Linux keeps no value above 65,536 bytes, so the limit is shown with a smaller one.
TEST_F(DeepMetadataOfFixtures, AValueOverTheLimitIsNotRead) {
    if (!keepsUserAttributes())
        GTEST_SKIP() << "the fixture's file system keeps no user extended attributes";
    const auto path = fixture.file("large", 1).string();
    const std::string value(1000, 'u');
    ASSERT_TRUE(setAttribute(path, "user.large", value));

    EXPECT_EQ(ExtendedAttributes::value(path, "user.large"), value);
    // The limit is inclusive: 1000 bytes pass a limit of 1000, while a limit of 999 gives no value
    // at all rather than a shortened one.
    EXPECT_EQ(ExtendedAttributes::value(path, "user.large", 1000), value) << "exactly at the limit";
    EXPECT_FALSE(ExtendedAttributes::value(path, "user.large", 999));
    EXPECT_FALSE(ExtendedAttributes::value(path, "user.missing"));
    // An empty value is stored, but reading it gives the same answer as a missing attribute.
    ASSERT_TRUE(setAttribute(path, "user.empty", ""));
    EXPECT_FALSE(ExtendedAttributes::value(path, "user.empty"));
}

TEST_F(DeepMetadataOfFixtures, AValueAtTheSystemsLimitIsRead) {
    // tmpfs keeps values of any size the system allows; most disk file systems keep one block.
    FixtureBuilder memory("Metadata", std::filesystem::path("/dev/shm"));
    const auto path = memory.file("large", 1).string();
    // Exactly as long as the limit, so the default reading must still accept it and deepMetadata
    // must return it whole.
    const std::string value(ExtendedAttributes::valueLimit, 'u');
    if (!setAttribute(path, MetadataCollector::originAttribute, value))
        GTEST_SKIP() << "no file system here keeps a value of 65,536 bytes: " << std::strerror(errno);
    EXPECT_EQ(collector.deepMetadata(path).downloadSources, std::vector{value});
}

TEST_F(DeepMetadataOfFixtures, TheItemsVolumeIsNamed) {
    const auto metadata = collector.deepMetadata(fixture.file("on-volume", 1).string());
    const auto volume = collector.volumeInfo(fixture.root().string());
    ASSERT_TRUE(volume);
    EXPECT_EQ(metadata.volumeName, volume->name);
}

TEST(VolumeInfo, TheVolumeHoldingAFolder) {
    FixtureBuilder fixture("Volume");
    const auto volume = MetadataCollector().volumeInfo(fixture.root().string());
    ASSERT_TRUE(volume);
    // The slash after the mount path stops /data from passing as the parent of /database. The root
    // already ends in one, and a second would match nothing.
    EXPECT_TRUE(
        fixture.root().string().starts_with(volume->mountPath == "/" ? "/" : volume->mountPath + "/"));
    const auto mount = MountTable::current().entryAt(volume->mountPath);
    ASSERT_TRUE(mount);
    EXPECT_EQ(volume->fileSystemName, mount->fileSystemType);
    ASSERT_TRUE(volume->totalCapacity);
    EXPECT_GT(*volume->totalCapacity, 0);
    ASSERT_TRUE(volume->availableCapacity);
    // Available space can't exceed the total, but the two may be equal.
    EXPECT_LE(*volume->availableCapacity, *volume->totalCapacity);
    EXPECT_FALSE(volume->supportsTrash);
    EXPECT_FALSE(volume->name.empty());
}

TEST(VolumeInfo, TheRootVolumeIsTheStartupDisk) {
    const auto volume = MetadataCollector().volumeInfo("/");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->mountPath, "/");
    // The root has no last path component to be named after, so it takes the startup disk's name.
    EXPECT_EQ(volume->name, startupDiskName());
}

TEST(VolumeInfo, AMountPointIsNamedAfterItsLastComponent) {
    // Without a mount of its own, /dev/shm belongs to a volume further up, and neither the name
    // nor the tmpfs type below would apply.
    const auto volume = MetadataCollector().volumeInfo("/dev/shm");
    if (!volume || volume->mountPath != "/dev/shm")
        GTEST_SKIP() << "/dev/shm is no mount point here";
    // The last component is only expected as the name when the mount has no label.
    if (const auto mount = MountTable::current().entryAt("/dev/shm"); mount && MountTable::label(*mount))
        GTEST_SKIP() << "the mount has a label";
    EXPECT_EQ(volume->name, "shm");
    EXPECT_EQ(volume->fileSystemName, "tmpfs");
}

TEST(VolumeInfo, AVolumeWithARootReserveCountsItAsDfDoes) {
    FixtureBuilder fixture("Reserve");
    // The volume has 64 MiB, that is 67,108,864 bytes, and -m 5 asks ext4 to hold back five
    // percent of its blocks for root.
    const LoopVolume volume(fixture, "volume", {"mkfs.ext4", "-q", "-m", "5"}, 64 << 20);
    if (!volume.unavailable.empty())
        GTEST_SKIP() << volume.unavailable;
    // Declared after the volume, so it is destroyed before the volume it lives on.
    FixtureBuilder inside("Reserve", volume.mountPoint());
    // 8 MiB of data make the used space clearly differ from zero. The sync that follows has ext4
    // allocate the blocks, which it otherwise puts off, before the two readings are taken.
    inside.patternFile("data", 3, 8 << 20);
    ::sync();

    const auto info = MetadataCollector().volumeInfo(inside.path("data"));
    // Read right after the volume info with nothing written in between, because the figures are
    // compared for exact equality.
    const auto df = DiskFree::of(volume.mountPoint());
    ASSERT_TRUE(info);
    ASSERT_TRUE(df);
    EXPECT_EQ(info->mountPath, volume.mountPoint());
    EXPECT_EQ(info->fileSystemName, "ext4");
    EXPECT_EQ(info->totalCapacity, df->size);
    EXPECT_EQ(info->usedCapacity(), df->used);
    EXPECT_EQ(info->availableCapacity, df->available);
    // The 5 % reserve (and the few clusters ext4 keeps besides) is free space that only the system
    // may take, neither used nor available.
    const auto reserved = info->reservedCapacity();
    ASSERT_TRUE(reserved);
    EXPECT_EQ(*reserved, df->size - df->used - df->available);
    // Five percent of the volume is 3,355,443 bytes and ten percent 6,710,886. The range leaves
    // room for the extra clusters but would notice a reserve that is missing or counted twice over
    // with them.
    EXPECT_GE(*reserved, (64 << 20) / 20);
    EXPECT_LE(*reserved, (64 << 20) / 10);
    EXPECT_GE(df->used, 8 << 20);
}

TEST(VolumeInfo, AMissingPathHasNoVolume) {
    // No existing parent folder stands in for the missing path, although "/" would have a volume.
    EXPECT_FALSE(MetadataCollector().volumeInfo("/nonexistent/sorvik/volume"));
}

} // namespace
} // namespace sorvik
