/*
 * Builds a sample home folder on disk and checks its files, links, dates and application bundles
 * against values written out here. The fixture class builds one sample for its whole suite, and
 * those tests must leave it unchanged, as they share it. Tests that need another reference date,
 * the unreadable folder or just a bundle build their own fixture. Expected dates derive from the
 * reference date handed to the build, while anything left undated must be no older than a moment
 * noted just before building. The last test leaves the disk alone and checks the classification
 * engine set up for a fixture path.
 */
#include "SorvikCore/Text.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using Path = SampleHome::Path;
using App = SampleHome::App;

constexpr std::int64_t MiB = 1'048'576;

// Sizes the buffer from the file's length, then fills it with one binary read. A missing file
// makes file_size throw, which fails the test, and an empty file gives an empty string. Symbolic
// links are followed, unlike in lstatOf.
std::string readAll(const fs::path& item) {
    std::ifstream in(item, std::ios::binary);
    std::string bytes(fs::file_size(item), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Describes a link itself, not what it points to. A failed call is recorded as a test failure but
// does not stop the test: the caller gets an all-zero status, whose mode matches no file kind.
struct stat lstatOf(const fs::path& item) {
    struct stat status {};
    EXPECT_EQ(::lstat(item.c_str(), &status), 0) << item;
    return status;
}

// Joins seconds and nanoseconds into one double, so 1'750'000'000 s and 500'000'000 ns become
// 1750000000.5. At that magnitude a double resolves roughly a quarter of a microsecond, so finer
// differences vanish. Tests compare the result with ==, which needs the date set by the build to
// come back from the file system as the same value.
Date modificationOf(const fs::path& item) {
    const auto status = lstatOf(item);
    return Date::fromUnixSeconds(static_cast<double>(status.st_mtim.tv_sec) +
                                 static_cast<double>(status.st_mtim.tv_nsec) / 1e9);
}

std::string under(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name);
}

// One sample home for the tests that only read it.
class SampleHomeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture_ = std::make_unique<FixtureBuilder>("SampleHome");
        // The second of slack keeps a file stamped by a slightly coarser file system clock from
        // looking older than the build.
        builtAt_ = Date::now().adding(-1);
        sample_ = SampleHome::build(*fixture_, now_);
    }
    static void TearDownTestSuite() {
        // The sample was built from the fixture, so it goes first.
        sample_.reset();
        fixture_.reset();
    }

    // Works only between suite setup and teardown, while sample_ holds a value. The argument must
    // be relative: joining an absolute path with / would drop the home folder and point at the
    // real file system.
    static fs::path at(std::string_view relative) { return sample_->home() / relative; }

    static inline std::unique_ptr<FixtureBuilder> fixture_;
    static inline std::optional<SampleHome> sample_;
    // Fixed once, before the suite is set up, so that the build and the tests subtract ages from
    // the very same value and exact comparison of dates can work.
    static inline const Date now_ = Date::now();
    static inline Date builtAt_;
};

TEST_F(SampleHomeTest, LiesInTheFixtureBesideTheOutsideFolder) {
    EXPECT_EQ(sample_->home(), fixture_->url("home"));
    EXPECT_EQ(sample_->outsideTarget(), fixture_->url("outside-scope"));
    EXPECT_EQ(sample_->applications(), fixture_->url("home/Applications"));
    EXPECT_TRUE(fs::is_directory(sample_->home()));
    // Compares all 8'388'608 bytes, so a wrong length fails as well as a wrong byte.
    EXPECT_EQ(readAll(sample_->outsideTarget() / "secret.bin"), std::string(8 * MiB, 'Z'));
}

TEST_F(SampleHomeTest, HoldsEveryFileWithItsSizeAndContents) {
    struct Case {
        std::string path; // relative to the home folder
        std::int64_t size;
        std::string text = {}; // when set, the exact contents; else every byte "Z"
    };
    // Where a text is given, its size must be the text's length: {"name":"web-app"} is 18 bytes.
    // Change both together, or one of the two checks below fails.
    const std::vector<Case> cases{
        {under(Path::safariCache, "WebKit/NetworkCache/Records/entry-1"), 3 * MiB},
        {under(Path::safariCache, "Cache.db"), 2 * MiB},
        {under(Path::chromeCache, "Default/Cache/data_1"), 2 * MiB},
        {under(Path::activeCache, "state.bin"), 2 * MiB},
        {under(Path::logs, "app.log"), 2 * MiB},
        {under(Path::diagnosticReports, "ExampleApp-2026-01-01.ips"), 1'048'586},
        {under(Path::derivedDataProject, "Build/Products/Debug/Sample.app/Contents/MacOS/Sample"), 4 * MiB},
        {under(Path::derivedDataProject, "Index.noindex/DataStore/v5/units/unit"), 2 * MiB},
        {under(Path::archives, "2026-01-01/Sample.xcarchive/Info.plist"), 1'024},
        {under(Path::archives, "2026-01-01/Sample.xcarchive/Products/Sample.app/Contents/MacOS/Sample"),
         2 * MiB},
        {under(Path::webProject, "package.json"), 18, R"({"name":"web-app"})"},
        {under(Path::webProject, "src/index.js"), 20, "console.log('hello')"},
        {under(Path::nodeModules, "left-pad/index.js"), 2 * MiB},
        {under(Path::nodeModules, ".bin/placeholder"), 10},
        {"Projects/ios-app/Podfile", 13, "platform :ios"},
        {under(Path::pods, "Alamofire/Source/Session.swift"), 2 * MiB},
        {"Projects/rust-tool/Cargo.toml", 9, "[package]"},
        {under(Path::cargoTarget, "debug/rust-tool"), 3 * MiB},
        {under(Path::virtualEnvironment, "pyvenv.cfg"), 15, "home = /usr/bin"},
        {under(Path::virtualEnvironment, "lib/python3.12/site-packages/pkg/module.so"), 2 * MiB},
        {under(Path::webProject, ".git/HEAD"), 20, "ref: refs/heads/main"},
        {std::string(Path::installer), 5 * MiB},
        {std::string(Path::archive), 3 * MiB},
        {std::string(Path::downloadedPDF), 2 * MiB},
        {std::string(Path::document), 2 * MiB},
        {std::string(Path::unknownLarge), 12 * MiB},
        {under(Path::virtualMachine, "harddisk.hdd"), 3 * MiB},
        {std::string(Path::sshKey), 512},
        {std::string(Path::keychain), 2 * MiB},
        {std::string(Path::preferences), 1'048'577},
        {std::string(Path::appSupport), 2 * MiB},
        {under(Path::exampleAppCache, "data.bin"), 262'144},
        {under(Path::exampleAppSavedState, "windows.data"), 8'192},
        {under(Path::exampleAppScripts, "helper.scpt"), 512},
        {under(Path::decoyCache, "other.bin"), 65'536},
        {under(Path::decoySupport, "other.db"), 65'536},
        {"Applications/ExampleApp.app/Contents/MacOS/ExampleApp", 524'288},
        {"Applications/ActiveApp.app/Contents/MacOS/ActiveApp", 262'144},
        {std::string(Path::trashItem), 2 * MiB},
        {std::string(Path::hardLinkA), 2 * MiB},
    };
    for (const auto& c : cases) {
        const auto status = lstatOf(at(c.path));
        // Stops the test at the first item that is missing or not a regular file, because reading
        // it further down could throw. The status comes from lstat, so a link to a proper file is
        // refused too.
        ASSERT_TRUE(S_ISREG(status.st_mode)) << c.path;
        EXPECT_EQ(status.st_size, c.size) << c.path;
        const auto expected = c.text.empty() ? std::string(static_cast<std::size_t>(c.size), 'Z') : c.text;
        // Compared inside EXPECT_TRUE so that a mismatch reports just the path instead of printing
        // megabytes of contents.
        EXPECT_TRUE(readAll(at(c.path)) == expected) << c.path;
    }
}

TEST_F(SampleHomeTest, TheLargeVideoIsSparse) {
    const auto status = lstatOf(at(Path::largeVideo));
    // The apparent length is 60 MiB, while the space allocated, counted in 512-byte blocks, must
    // stay under 1 MiB, that is below 2'048 blocks. This needs a file system that supports holes.
    EXPECT_EQ(status.st_size, 62'914'560);
    EXPECT_LT(status.st_blocks * 512, MiB);
}

TEST_F(SampleHomeTest, LinksLeadWhereTheyShould) {
    // Checks the stored text of the link, which is relative to the link's own folder: from .bin,
    // ../left-pad/index.js leads to node_modules/left-pad/index.js. The next check follows the
    // link and confirms that it reaches that same file.
    EXPECT_EQ(fs::read_symlink(at(under(Path::nodeModules, ".bin/left-pad"))), "../left-pad/index.js");
    EXPECT_TRUE(fs::equivalent(at(under(Path::nodeModules, ".bin/left-pad")),
                               at(under(Path::nodeModules, "left-pad/index.js"))));
    EXPECT_EQ(fs::read_symlink(at(Path::linkOutside)), sample_->outsideTarget());
}

TEST_F(SampleHomeTest, TheHardLinkedFileExistsOnceWithTwoNames) {
    const auto first = lstatOf(at(Path::hardLinkA));
    const auto second = lstatOf(at(Path::hardLinkB));
    // Inode numbers are unique only within one device, so the device is compared as well. A link
    // count of 2 then rules out a third name.
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(first.st_dev, second.st_dev);
    EXPECT_EQ(first.st_nlink, 2u);
}

TEST_F(SampleHomeTest, PlacesAreFoldersFilesOrMissingAsNamed) {
    // symlink_status does not follow links, so a link to a folder would not pass for a folder
    // here.
    for (const auto folder :
         {Path::safariCache, Path::chromeCache, Path::activeCache, Path::logs, Path::diagnosticReports,
          Path::derivedData, Path::derivedDataProject, Path::archives, Path::webProject, Path::nodeModules,
          Path::pods, Path::cargoTarget, Path::virtualEnvironment, Path::virtualMachine,
          Path::exampleAppCache, Path::exampleAppSavedState, Path::exampleAppScripts, Path::decoyCache,
          Path::decoySupport})
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(at(folder)))) << folder;
    EXPECT_TRUE(fs::is_directory(at(under(Path::webProject, ".git/objects"))));
    // Unlike its neighbours in the list above, this path names a file.
    EXPECT_TRUE(fs::is_regular_file(at(Path::appSupport)));
    // The group container has a path constant but is not created by the build, and the unreadable
    // folder is left out because the suite's build did not ask for it. Using symlink_status means
    // that even a dangling link would count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at(Path::exampleAppGroupContainer))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(at(Path::unreadable))));
}

TEST_F(SampleHomeTest, ApplicationBundlesHoldTheirPropertyListAndExecutable) {
    struct Case {
        std::string_view bundle, identifier, name, version;
    };
    // Only the example application has a version constant here, so the other one's version is
    // written out.
    for (const auto& c :
         {Case{"ExampleApp.app", App::exampleIdentifier, App::exampleName, App::exampleVersion},
          Case{"ActiveApp.app", App::activeIdentifier, App::activeName, "2.0"}}) {
        const auto bundle = sample_->applications() / c.bundle;
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(bundle))
            if (!entry.is_directory())
                files.push_back(fs::relative(entry.path(), bundle).string());
        // Directory iteration has no guaranteed order, so the names are sorted before comparing.
        // Comparing the whole list also catches an extra file in the bundle.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files,
                  (std::vector<std::string>{"Contents/Info.plist", "Contents/MacOS/" + std::string(c.name)}));
        const auto n = std::string(c.name);
        // Compares the property list byte for byte, so key order, tabs and the final newline all
        // count. The same name serves as the executable and as the bundle name.
        EXPECT_EQ(readAll(bundle / "Contents/Info.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\">\n<dict>\n"
                  "\t<key>CFBundleExecutable</key>\n\t<string>" +
                      n +
                      "</string>\n"
                      "\t<key>CFBundleIdentifier</key>\n\t<string>" +
                      std::string(c.identifier) +
                      "</string>\n"
                      "\t<key>CFBundleInfoDictionaryVersion</key>\n\t<string>6.0</string>\n"
                      "\t<key>CFBundleName</key>\n\t<string>" +
                      n +
                      "</string>\n"
                      "\t<key>CFBundlePackageType</key>\n\t<string>APPL</string>\n"
                      "\t<key>CFBundleShortVersionString</key>\n\t<string>" +
                      std::string(c.version) +
                      "</string>\n"
                      "</dict>\n</plist>\n")
            << c.bundle;
    }
}

TEST(SampleHome, ApplicationBundleEscapesItsTexts) {
    FixtureBuilder fixture("SampleBundle");
    const auto bundle =
        SampleHome::applicationBundle(fixture, "Tool.app", "org.example.tool", "A&B <Tool>", "1", 0);
    EXPECT_EQ(bundle, fixture.url("Tool.app"));
    // Characters special to XML must be escaped in the property list: A&B <Tool> is stored as
    // A&amp;B &lt;Tool&gt;.
    EXPECT_NE(readAll(bundle / "Contents/Info.plist").find("<string>A&amp;B &lt;Tool&gt;</string>"),
              std::string::npos);
    // The file name keeps the raw, unescaped name. The last argument of the call, 0, gives an
    // empty executable.
    EXPECT_EQ(fs::file_size(bundle / "Contents/MacOS/A&B <Tool>"), 0u);
}

TEST_F(SampleHomeTest, IdentifiersShareOnePlaceholderPrefix) {
    EXPECT_EQ(App::exampleIdentifier, std::string(App::placeholderPrefix) + ".app");
    EXPECT_EQ(App::activeIdentifier, std::string(App::placeholderPrefix) + ".ActiveApp");
    EXPECT_EQ(Path::activeCache, "Library/Caches/" + std::string(App::activeIdentifier));
    EXPECT_EQ(Path::exampleAppCache, "Library/Caches/" + std::string(App::exampleIdentifier));
    EXPECT_EQ(Path::preferences, "Library/Preferences/" + std::string(App::exampleIdentifier) + ".plist");
    EXPECT_EQ(Path::exampleAppScripts, "Library/Application Scripts/" + std::string(App::exampleIdentifier));
    EXPECT_EQ(Path::exampleAppSavedState,
              "Library/Saved Application State/" + std::string(App::exampleIdentifier) + ".savedState");
    EXPECT_EQ(Path::exampleAppGroupContainer,
              "Library/Group Containers/ABCDE12345." + std::string(App::exampleIdentifier));
    // The decoy's name begins with the example application's whole identifier, com.example.app,
    // and goes on with -helper. Code that matched folders by prefix alone would confuse the two.
    EXPECT_EQ(Path::decoyCache, "Library/Caches/" + std::string(App::exampleIdentifier) + "-helper");
}

// Adding an entry to a folder updates the folder's modification date, so the build has to date
// folders after filling them. A folder that receives a file later shows up here as recent.
TEST_F(SampleHomeTest, FoldersBelowTheHomeCarryTheOldDateExceptTheActiveCache) {
    const auto old = now_.adding(-SampleHome::oldAge);
    std::vector<std::string> recent;
    for (const auto& entry : fs::recursive_directory_iterator(sample_->home())) {
        // is_directory() follows links, so a link to a folder, such as Links/outside, has to be
        // skipped explicitly. The iterator itself does not descend into linked folders.
        if (!entry.is_directory() || entry.is_symlink())
            continue;
        const auto relative = fs::relative(entry.path(), sample_->home()).string();
        if (modificationOf(entry.path()) == old)
            continue;
        // A folder without the old date must carry the time of building; a third date fails.
        EXPECT_GE(modificationOf(entry.path()), builtAt_) << relative;
        recent.push_back(relative);
    }
    EXPECT_EQ(recent, std::vector<std::string>{std::string(Path::activeCache)});
    // The iterator visits what lies below the home but not the home itself, so that is checked
    // separately.
    EXPECT_GE(modificationOf(sample_->home()), builtAt_);
    EXPECT_GE(modificationOf(sample_->outsideTarget()), builtAt_);
}

TEST_F(SampleHomeTest, FilesCarryTheirDates) {
    const auto old = now_.adding(-SampleHome::oldAge);
    const auto recent = now_.adding(-SampleHome::recentAge);
    // The active cache's file is dated by recentAge, not by oldAge like the files listed next.
    EXPECT_EQ(modificationOf(at(under(Path::activeCache, "state.bin"))), recent);
    for (const auto* dated : {"Library/Caches/com.apple.Safari/Cache.db", "Library/Logs/ExampleApp/app.log",
                              "Projects/web-app/node_modules/.bin/placeholder", "Movies/Holiday.mov",
                              "Downloads/ExampleInstaller.dmg", ".Trash/old-file.txt",
                              "Library/Caches/com.example.app-helper/other.bin"}) {
        EXPECT_EQ(modificationOf(at(dated)), old) << dated;
    }
    // Items the table leaves undated keep the time of building.
    for (const auto* undated :
         {"Projects/web-app/package.json", "Projects/web-app/src/index.js", "Projects/ios-app/Podfile",
          "Projects/rust-tool/Cargo.toml", "Projects/py-tool/.venv/pyvenv.cfg", "Projects/web-app/.git/HEAD",
          "Projects/web-app/node_modules/.bin/left-pad", ".ssh/id_ed25519",
          "Library/Keychains/login.keychain-db", "Library/Preferences/com.example.app.plist",
          "Library/Application Support/ExampleApp/Database.sqlite", "HardLinks/original.bin",
          "Applications/ExampleApp.app/Contents/Info.plist",
          "Applications/ActiveApp.app/Contents/MacOS/ActiveApp", "Links/outside"})
        EXPECT_GE(modificationOf(at(undated)), builtAt_) << undated;
    EXPECT_GE(modificationOf(sample_->outsideTarget() / "secret.bin"), builtAt_);
}

TEST_F(SampleHomeTest, FilledFilesOfOneSizeAreIdentical) {
    const auto twoMiB = readAll(at(std::string(Path::hardLinkA)));
    // These files are separate copies with equal bytes, unlike the hard-linked pair, which shares
    // one inode.
    for (const auto path :
         {Path::document, Path::downloadedPDF, Path::keychain, Path::appSupport, Path::trashItem})
        EXPECT_TRUE(readAll(at(path)) == twoMiB) << path;
    // The two files just over 1 MiB differ by nine bytes, 1'048'586 against 1'048'577, so they are
    // not duplicates of each other.
    EXPECT_NE(fs::file_size(at(under(Path::diagnosticReports, "ExampleApp-2026-01-01.ips"))),
              fs::file_size(at(Path::preferences)));
}

// The tree as names, kinds, sizes, contents and the dates the build set (not the time of building).
std::map<std::string, std::string> snapshot(const fs::path& fixtureRoot, Date builtAt) {
    const auto root = fixtureRoot / "home";
    // Keyed by relative path, so the order of iteration does not matter. The facts include
    // std::hash values, which are only guaranteed to agree within one run of the program: compare
    // snapshots in the same process and do not store them.
    std::map<std::string, std::string> items;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto status = lstatOf(entry.path());
        // The kind is the file type bits in decimal: a regular file of 2 MiB starts with "32768
        // 2097152".
        auto facts = std::to_string(status.st_mode & S_IFMT) + " " + std::to_string(status.st_size);
        // A sparse file's holes read as zeros: its size and allocation tell it apart.
        if (S_ISREG(status.st_mode) && status.st_blocks * 512 >= status.st_size)
            facts += " " + std::to_string(std::hash<std::string>{}(readAll(entry.path())));
        // An absolute target contains the fixture's own root, which would make two equal trees
        // differ, so it is rewritten relative to that root: the link to the outside folder becomes
        // outside-scope. Relative targets are kept as stored.
        if (const auto target = S_ISLNK(status.st_mode) ? fs::read_symlink(entry.path()) : fs::path();
            !target.empty())
            facts += " " + (target.is_absolute() ? target.lexically_relative(fixtureRoot) : target).string();
        // Dates from builtAt onwards come from the moment of building and differ between builds,
        // so they are left out.
        if (const auto modified = modificationOf(entry.path()); modified < builtAt)
            facts += " " + std::to_string(modified.secondsSinceReference);
        // Purely lexical, since fs::relative would resolve links and file a link under its
        // target's name.
        items[entry.path().lexically_relative(root).string()] = facts;
    }
    return items;
}

TEST(SampleHome, TwoBuildsWithOneReferenceDateAreAlike) {
    // A fixed date in the past, so the dates derived from it fall before builtAt and enter the
    // snapshots. The half second is exact in a double.
    const auto now = Date::fromUnixSeconds(1'750'000'000.5);
    // Taken before either build, so one limit serves both snapshots.
    const auto builtAt = Date::now().adding(-1);
    FixtureBuilder first("SampleTwice"), second("SampleTwice");
    const auto a = SampleHome::build(first, now);
    const auto b = SampleHome::build(second, now);
    const auto left = snapshot(first.root(), builtAt);
    EXPECT_EQ(left, snapshot(second.root(), builtAt));
    // Keeps two empty or barely filled trees from passing as alike.
    EXPECT_GT(left.size(), 100u);
    // Links leading out of the home name their own fixture.
    EXPECT_EQ(fs::read_symlink(a.home() / Path::linkOutside), a.outsideTarget());
}

TEST(SampleHome, TheUnreadableFolderIsMadeOnlyWhenAskedFor) {
    FixtureBuilder fixture("SampleUnreadable");
    const auto now = Date::now();
    const auto builtAt = now.adding(-1);
    const auto sample = SampleHome::build(fixture, now, true);
    const auto folder = sample.home() / Path::unreadable;
    const auto status = lstatOf(folder);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask covers the set-id and sticky bits as well as the ordinary permissions, and none may
    // be set.
    EXPECT_EQ(status.st_mode & 07777, 0u);
    EXPECT_GE(modificationOf(folder), builtAt);

    const auto path = folder.string();
    // Root may open a folder whatever its mode, so the attempt runs without privileges. The
    // callback returns errno, or 0 if the folder opened, and run hands that number back.
    const int result = unprivileged::run([&] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        return fd < 0 ? errno : 0;
    });
    EXPECT_EQ(result, EACCES);

    ::chmod(path.c_str(), 0700);
    // Looking up a name inside a folder needs search permission on it, hence mode 0700 during
    // these two checks. The mode then returns to 0 so that removal is tried on the locked folder.
    EXPECT_EQ(fs::file_size(folder / "diary.txt"), 1'024u);
    EXPECT_GE(modificationOf(folder / "diary.txt"), builtAt);
    ::chmod(path.c_str(), 0);
    // Copied before the removal, to be checked afterwards.
    const auto root = fixture.root();
    // Removal has to cope with a folder that still holds a file and has no permissions at all.
    fixture.remove();
    EXPECT_FALSE(fs::exists(root));
}

TEST(SampleHome, TheFixtureEngineLeavesOutTheTemporaryFolderRoots) {
    const auto engine = classificationEngineForFixture("/tmp/SorvikFixture-X/home");
    std::vector<std::string> expected;
    // Rebuilds the expected list from the default roots, in their order and lowercased as the
    // engine reports them, without /private and /var. On macOS temporary folders lie below these,
    // so a fixture there would otherwise count as protected.
    for (const auto& root : ProtectedPathPolicy::defaultSystemRoots())
        if (root != "/private" && root != "/var")
            expected.push_back(text::lowercased(root));
    // Pins the number of roots left after the two exclusions, so a change to the default list must
    // be matched here.
    EXPECT_EQ(expected.size(), 18u);
    EXPECT_EQ(engine.policy().systemRoots(), expected);
    // The home folder keeps its letter case, unlike the roots.
    EXPECT_EQ(engine.homeDirectory(), "/tmp/SorvikFixture-X/home");
    EXPECT_EQ(engine.catalog().rules().size(), RuleCatalog::builtIn().rules().size());
    EXPECT_TRUE(engine.policy().isProtected("/tmp/other"));
    // Only the two roots are lifted: /tmp/other stays protected, while this path below /var does
    // not.
    EXPECT_FALSE(engine.policy().isProtected("/var/folders/xy/T/SorvikFixture-X/outside-scope"));
}

} // namespace
} // namespace sorvik
