// How the built-in rules judge the places of the sample home, given the facts a scan would read
// from the disk for each of them.
#include "SorvikClassification/MarkerAccumulator.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/SampleHome.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using Path = SampleHome::Path;
using App = SampleHome::App;

// Uses lstat, so a symbolic link is described by its own size, mode and dates and not by those of
// its target. On failure the expectation is recorded but the test goes on, with status zero-filled
// by its braces. The word struct is needed because stat also names a function.
struct stat lstatOf(const fs::path& item) {
    struct stat status {};
    EXPECT_EQ(::lstat(item.c_str(), &status), 0) << item;
    return status;
}

// Joins seconds and nanoseconds in one double: tv_sec 10 with tv_nsec 500'000'000 gives 10.5. For
// present-day times the rounding error is below a microsecond, so only files written closer
// together than that may compare equal.
Date dateOf(const struct timespec& time) {
    return Date::fromUnixSeconds(static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9);
}

// The markers of a folder's direct children, as its listing sums them up.
MarkerAccumulator markersIn(const fs::path& folder) {
    MarkerAccumulator markers;
    // Looks at direct children only. is_directory() follows links, so the second test is needed to
    // keep a link to a folder from being observed as a folder.
    for (const auto& entry : fs::directory_iterator(folder))
        markers.observe(entry.path().filename().string(), entry.is_directory() && !entry.is_symlink());
    return markers;
}

// The verdict a scan of the home gives the item at `relative`: every folder on the way down is
// classified from its own facts and hands on what its rule covers, and the item is judged with the
// facts of its subtree (sizes, count, newest date, markers), the way a finished scan shows it.
class ScanPath {
public:
    // The engine is kept by reference and has to outlive this object, while the home's path is
    // taken over.
    ScanPath(const ClassificationEngine& engine, fs::path home, Date now)
        : engine_(engine), home_(std::move(home)), now_(now) {}

    // Walks from the home to the item one name at a time. For Projects/ios-app/Podfile it
    // classifies the home, Projects and ios-app as directories, and then Podfile with the caller's
    // kind. An empty path skips the loop and gives the verdict on the home itself. Each step must
    // exist on disk, since facts() reads it.
    ClassificationResult verdict(const fs::path& relative, NodeKind kind,
                                 const ApplicationInventory* inventory) const {
        auto location = engine_.location(home_.string());
        auto context = facts(home_, location, NodeKind::directory);
        auto compact = engine_.compactClassification(context, nullptr, now_);
        auto inherited = ClassificationEngine::inheritableClassification(compact, std::nullopt);
        // Remembers which folder's rule covers the items further down; it stays empty until a
        // folder on the way covers its contents.
        auto from = coversContents(compact) ? std::optional(location.path) : std::nullopt;
        auto item = home_;
        for (auto name = relative.begin(); name != relative.end(); ++name) {
            const auto last = std::next(name) == relative.end();
            item /= *name;
            location = location.appending(name->string(), engine_.homeComponents());
            // Only the last name gets the kind asked for. That kind has to agree with the disk,
            // because facts() chooses between file and folder handling by it and not by the file
            // mode.
            context = facts(item, location, last ? kind : NodeKind::directory);
            // Has to be set before compactClassification() runs, or Cache.db in the Safari cache
            // couldn't take over its folder's rule.
            context.inherited = inherited;
            context.inheritedFromPath = from;
            compact = engine_.compactClassification(context, nullptr, now_);
            // Leaves before the inheritance variables are updated, so context and compact still
            // describe the item itself when classify() gets them after the loop.
            if (last)
                break;
            inherited = ClassificationEngine::inheritableClassification(compact, inherited);
            // Changes only at a covering folder. If A covers its contents and A/b does not, an
            // item in b still gets A's path as the origin.
            if (coversContents(compact))
                from = location.path;
        }
        // The inventory enters only at this last step, so installed and running applications have
        // no part in what the folders above hand down.
        return engine_.classify(context, compact, inventory, now_);
    }

private:
    static bool coversContents(CompactClassification compact) {
        return compact.traits.contains(ClassificationTraits::coversContents);
    }

    // For a folder this goes through its whole subtree, and verdict() calls it for each folder on
    // the way down, the home included. The cost of one verdict therefore grows with the size of
    // the home.
    static ClassificationContext facts(const fs::path& item, const ClassificationLocation& location,
                                       NodeKind kind) {
        const auto status = lstatOf(item);
        NodeFlags flags;
        if (isContainer(kind))
            flags.insert(NodeFlags::directory);
        if (kind == NodeKind::package)
            flags.insert(NodeFlags::package);
        if (kind == NodeKind::symbolicLink)
            flags.insert(NodeFlags::symbolicLink);
        if (item.filename().string().starts_with('.'))
            flags.insert(NodeFlags::hidden);
        // Limited to files, because a directory commonly has a link count above 1 through its
        // subfolders. For a file, a count of 2 means that a second name leads to the same data.
        if (kind == NodeKind::file && status.st_nlink > 1)
            flags.insert(NodeFlags::hardLinked);
        ClassificationContext context(location, item.filename().string(), kind, flags);
        context.modified = dateOf(status.st_mtim);
        context.accessed = dateOf(status.st_atim);
        // Lets a rule take account of what lies beside the item. For the home itself this lists
        // the folder above it.
        context.parentMarkers = markersIn(item.parent_path()).markers;
        if (!isContainer(kind)) {
            context.logicalSize = status.st_size;
            // st_blocks counts units of 512 bytes on Linux and macOS, whatever the file system's
            // own block size: 8 blocks are 4096 bytes. For a sparse file the result can be smaller
            // than the logical size.
            context.allocatedSize = status.st_blocks * 512;
            return context;
        }
        context.ownMarkers = markersIn(item).markers;
        // Own markers have to be set first, since the flags are taken from them. The loop below
        // adds those of the folders further down, so a marker deep inside still reaches this
        // folder.
        context.flags.insert(context.ownMarkers->propagatingFlags());
        // By default this iterator doesn't descend into links to folders, so sizes and dates come
        // from the folder's own tree and a link can't send the walk round in a circle.
        for (const auto& entry : fs::recursive_directory_iterator(item)) {
            const auto inner = lstatOf(entry.path());
            // A subfolder hands up only its flags. An empty one therefore leaves the sizes, the
            // file count and the newest date as they were.
            if (S_ISDIR(inner.st_mode)) {
                context.flags.insert(markersIn(entry.path()).markers.propagatingFlags());
                continue;
            }
            // Links end up here too and count as files, with their own size and date instead of
            // the target's.
            context.logicalSize += inner.st_size;
            context.allocatedSize += inner.st_blocks * 512;
            ++context.fileCount;
            const auto modified = dateOf(inner.st_mtim);
            // Keeps the latest date seen. The first file sets it, and a folder without files
            // leaves it empty.
            if (!context.newestModified || *context.newestModified < modified)
                context.newestModified = modified;
        }
        return context;
    }

    const ClassificationEngine& engine_;
    fs::path home_;
    Date now_;
};

// The home is built once for the whole suite. verdict() reads the disk again at each call, so a
// test that changed a file would alter the results of the tests after it; they may only read.
class SampleHomeClassification : public ::testing::Test {
protected:
    // Each object builds on the one before: the sample is made in the fixture, and the engine
    // needs the home's path. TearDownTestSuite() releases them in the opposite order.
    static void SetUpTestSuite() {
        fixture_ = std::make_unique<FixtureBuilder>("SampleHomeClassification");
        sample_ = SampleHome::build(*fixture_, now_);
        engine_ = classificationEngineForFixture(sample_->home().string());
    }
    static void TearDownTestSuite() {
        engine_.reset();
        sample_.reset();
        fixture_.reset();
    }

    // A test passes its own inventory to change what is installed or running while the files on
    // disk stay the same.
    static ClassificationResult verdict(std::string_view relative, NodeKind kind,
                                        const ApplicationInventory* inventory = &inventory_) {
        return ScanPath(*engine_, sample_->home(), now_).verdict(relative, kind, inventory);
    }

    static inline std::unique_ptr<FixtureBuilder> fixture_;
    static inline std::optional<SampleHome> sample_;
    static inline std::optional<ClassificationEngine> engine_;
    // The same moment serves for building the home and for judging it, so the ages of the sample
    // files don't depend on how long the tests take.
    static inline const Date now_ = Date::now();
    // Both sample applications are installed; ActiveApp is running.
    static inline const FakeApplicationInventory inventory_{
        {{std::string(App::exampleIdentifier), std::string(App::exampleName)},
         {std::string(App::activeIdentifier), std::string(App::activeName)}},
        {std::string(App::activeIdentifier)},
        {{std::string(App::exampleIdentifier), std::string(App::exampleVersion)},
         {std::string(App::activeIdentifier), "2.0"}}};
};

TEST_F(SampleHomeClassification, EachPlaceGetsTheVerdictOfItsBuiltInRule) {
    using enum NodeKind;
    using enum FileCategory;
    // FileCategory already brings in an enumerator named unknown, so opening SafetyLevel the same
    // way would make that name ambiguous. Its levels get local names instead, and
    // SafetyLevel::unknown is written in full.
    const auto safe = SafetyLevel::safe, lowRisk = SafetyLevel::lowRisk, highRisk = SafetyLevel::highRisk;
    const auto reviewRequired = SafetyLevel::reviewRequired, protected_ = SafetyLevel::protected_;
    struct Case {
        std::string path; // below the home folder
        NodeKind kind;
        std::string rule;
        FileCategory category;
        SafetyLevel safety;
    };
    const auto in = [](std::string_view folder, std::string_view name) {
        return std::string(folder) + "/" + std::string(name);
    };
    // The order of the rows is free, as each one is judged on its own from the home down.
    const std::vector<Case> cases{
        // Browser and application caches; items inside inherit their folder's rule.
        {std::string(Path::safariCache), directory, "cache.safari", browserData, safe},
        {in(Path::safariCache, "Cache.db"), file, "cache.safari", browserData, safe},
        {std::string(Path::chromeCache), directory, "cache.chromium-browsers", browserData, safe},
        {in(Path::chromeCache, "Default/Cache/data_1"), file, "cache.chromium-browsers", browserData, safe},
        // Old caches are stale; the running application's recent one is not.
        {std::string(Path::exampleAppCache), directory, "cache.user", caches, safe},
        {std::string(Path::activeCache), directory, "cache.user", caches, lowRisk},
        {std::string(Path::decoyCache), directory, "cache.user", caches, safe},
        {std::string(Path::exampleAppSavedState), package, "library.saved-state", caches, safe},
        // Logs and crash reports.
        {std::string(Path::logs), directory, "logs.user", logs, safe},
        {in(Path::logs, "app.log"), file, "logs.user", logs, safe},
        {std::string(Path::diagnosticReports), directory, "logs.diagnostic-reports", crashReports, safe},
        {in(Path::diagnosticReports, "ExampleApp-2026-01-01.ips"), file, "logs.diagnostic-reports",
         crashReports, safe},
        // Developer build products and package folders.
        {std::string(Path::derivedData), directory, "dev.xcode.derived-data", developerArtifacts, safe},
        {std::string(Path::derivedDataProject), directory, "dev.xcode.derived-data.project",
         developerArtifacts, safe},
        {std::string(Path::archives), directory, "dev.xcode.archives", developerArtifacts, reviewRequired},
        {in(Path::archives, "2026-01-01/Sample.xcarchive"), package, "dev.xcode.archives", developerArtifacts,
         reviewRequired},
        // The link inside makes node_modules recently changed, so it is not stale.
        {std::string(Path::nodeModules), directory, "dev.node-modules.project", developerArtifacts, lowRisk},
        {in(Path::nodeModules, ".bin/left-pad"), symbolicLink, "dev.node-modules.project", developerArtifacts,
         lowRisk},
        {std::string(Path::pods), directory, "dev.cocoapods.pods", developerArtifacts, safe},
        {std::string(Path::cargoTarget), directory, "dev.build.rust-maven", buildOutputs, safe},
        {std::string(Path::virtualEnvironment), directory, "dev.python.virtualenv", developerArtifacts,
         reviewRequired},
        // Projects and their manifests are nobody's rule; the repository is user data.
        {std::string(Path::webProject), directory, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {in(Path::webProject, "package.json"), file, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {"Projects/ios-app/Podfile", file, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {"Projects/rust-tool/Cargo.toml", file, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {in(Path::webProject, ".git"), directory, "userdata.git-repository", userData, highRisk},
        // Downloads, documents, media and large files.
        {std::string(Path::installer), file, "installer.downloads", oldInstallers, reviewRequired},
        {std::string(Path::archive), file, "archive.downloads", archives, reviewRequired},
        {std::string(Path::downloadedPDF), file, "downloads.document", documents, reviewRequired},
        {std::string(Path::document), file, "documents.file", documents, highRisk},
        {std::string(Path::largeVideo), file, "media.large", largeMedia, highRisk},
        {std::string(Path::unknownLarge), file, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {std::string(Path::virtualMachine), package, "vm.bundles", virtualMachines, highRisk},
        // Credentials are protected whatever a rule says.
        {std::string(Path::sshKey), file, "policy.credentials", userData, protected_},
        {std::string(Path::keychain), file, "policy.keychain", userData, protected_},
        // ExampleApp's settings and data, and the look-alike support folder.
        {std::string(Path::preferences), file, "settings.preferences", applicationSupport, highRisk},
        {std::string(Path::appSupport), file, "userdata.databases", userData, highRisk},
        {"Library/Application Support/ExampleApp", directory, "appsupport.folder", applicationSupport,
         highRisk},
        {std::string(Path::decoySupport), directory, "appsupport.folder", applicationSupport, highRisk},
        {std::string(Path::exampleAppScripts), directory, "library.system-managed", systemData, highRisk},
        // Applications, the Trash, links and hard links.
        {"Applications/ExampleApp.app", package, "apps.bundle.applications", applications, highRisk},
        {"Applications/ActiveApp.app", package, "apps.bundle.applications", applications, highRisk},
        {std::string(Path::trashItem), file, "trash.contents", trash, reviewRequired},
        {std::string(Path::linkOutside), symbolicLink, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {std::string(Path::hardLinkA), file, "heuristic.unknown", unknown, SafetyLevel::unknown},
        {std::string(Path::hardLinkB), file, "heuristic.unknown", unknown, SafetyLevel::unknown},
    };
    // verdict() returns a plain result here and not an optional, so no row ends the loop early and
    // one run lists the mismatches of the whole table with their paths.
    for (const auto& c : cases) {
        const auto result = verdict(c.path, c.kind);
        EXPECT_EQ(result.ruleIdentifier(), c.rule) << c.path;
        EXPECT_EQ(result.category(), c.category) << c.path;
        EXPECT_EQ(result.safetyLevel(), c.safety) << c.path;
    }
}

bool hasEvidence(const ClassificationResult& result, Evidence::Kind kind) {
    return std::any_of(result.evidence().begin(), result.evidence().end(),
                       [&](const Evidence& evidence) { return evidence.kind == kind; });
}

TEST_F(SampleHomeClassification, ARunningBrowserKeepsItsCacheFromBeingSafe) {
    // The running identifier differs from the installed one in letter case, so the test passes
    // only if running applications are matched without regard to case.
    const FakeApplicationInventory browsing(
        std::map<std::string, std::string>{{"com.apple.Safari", "Safari"}}, {"COM.APPLE.SAFARI"});
    const auto running = verdict(Path::safariCache, NodeKind::directory, &browsing);
    EXPECT_TRUE(hasEvidence(running, Evidence::Kind::runningApplication));
    // Asks only that the level is no longer safe and leaves open which one takes its place.
    EXPECT_NE(running.safetyLevel(), SafetyLevel::safe);

    // Same folder with the default inventory, in which Safari doesn't appear. Nothing but the
    // inventory differs between the two calls, so the other level and the evidence must come from
    // it.
    const auto idle = verdict(Path::safariCache, NodeKind::directory);
    EXPECT_FALSE(hasEvidence(idle, Evidence::Kind::runningApplication));
    EXPECT_EQ(idle.safetyLevel(), SafetyLevel::safe);
}

} // namespace
} // namespace sorvik
