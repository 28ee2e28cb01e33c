/*
 * Checks the context a scan root gets from the folders above it: markers found beside it, a
 * classification handed down from an ancestor, and its own kind, identity and time. The tests
 * build real folders, ask the resolver for a root's context and compare it with the classifier's
 * catalog. Listings go through an enumerator that notes each path, so the tests can also assert
 * which ancestors were listed and in what order, from the home folder or the disk root down to the
 * root's parent.
 */
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace sorvik {
namespace {

// Records every folder listed.
class RecordingEnumerator final : public FileEnumerator {
public:
    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override {
        {
            // The lock ends before the real listing starts. A std::mutex is not recursive, so a
            // visitor that listed another folder through this enumerator would otherwise deadlock.
            const std::lock_guard lock(mutex_);
            listed_.push_back(path);
        }
        return real_.listDirectory(path, expected, visit);
    }
    std::vector<std::string> listed() const {
        const std::lock_guard lock(mutex_);
        return listed_;
    }

private:
    BulkFileEnumerator real_;
    // Mutable, like the list below, because the interface makes listDirectory const and recording
    // has to happen inside it.
    mutable std::mutex mutex_;
    mutable std::vector<std::string> listed_;
};

// Members are built in the order they are declared: the home path comes from the fixture, the
// classifier takes that path, and the resolver takes the classifier and the enumerator. Moving one
// up would use a member before it exists.
struct Resolving {
    FixtureBuilder fixture{"Ancestors"};
    std::string home = fixture.path("home");
    ClassificationEngine classifier{home, RuleCatalog::builtIn()};
    RecordingEnumerator enumerator;
    AncestorContextResolver resolver{classifier, enumerator};
    // Taken once, so that an expected classification is worked out for the same moment as the
    // resolver's.
    Date now = Date::now();
};

// Home is where the chain of ancestors starts, so nothing stands above it and its context has to
// come from its own metadata.
TEST(AncestorContextResolver, TheHomeFolderItselfListsNothing) {
    Resolving r;
    r.fixture.file("home/file", 10);
    const auto context = r.resolver.rootContext(r.home, r.now);
    EXPECT_TRUE(r.enumerator.listed().empty());
    EXPECT_TRUE(context.parentMarkers.isEmpty());
    EXPECT_EQ(context.inherited, std::nullopt);
    EXPECT_EQ(context.inheritedFromPath, std::nullopt);
    EXPECT_EQ(context.kind, NodeKind::directory);
    ASSERT_TRUE(context.identity);
    const auto entry = RawEntry::atPath(r.home);
    EXPECT_EQ(*context.identity, entry->identity());
    EXPECT_EQ(context.modified, entry->modified);
    // Repeats the classification by hand from the stored name, kind and modification time, with
    // the same moment as the resolver was given.
    const ClassificationContext own(r.classifier.location(r.home), "home", NodeKind::directory,
                                    NodeFlags::directory, 0, 0, dateFromStoredSeconds(entry->modified));
    EXPECT_EQ(context.classification, r.classifier.compactClassification(own, nullptr, r.now));
}

TEST(AncestorContextResolver, MarkersOfTheParentReachTheRootsClassification) {
    Resolving r;
    r.fixture.file("home/code/app/package.json", 20);
    r.fixture.directory("home/code/app/node_modules");
    const auto context = r.resolver.rootContext(r.fixture.path("home/code/app/node_modules"), r.now);
    // The chain runs from home down to the parent. The root itself, node_modules, is not listed.
    EXPECT_EQ(r.enumerator.listed(),
              (std::vector<std::string>{r.home, r.home + "/code", r.home + "/code/app"}));
    EXPECT_TRUE(context.parentMarkers.contains(ProjectMarkers::nodePackage));
    // The classification holds just an index, so the rule is looked up in the catalog and checked
    // for null before its id is read.
    const auto* rule = r.classifier.catalog().rule(context.classification.ruleIndex);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->id(), "dev.node-modules.project");
}

TEST(AncestorContextResolver, AFolderWhoseRuleCoversItsContentsHandsItDown) {
    Resolving r;
    r.fixture.directory("home/.cache/tool/inner/deeper");
    const auto context = r.resolver.rootContext(r.fixture.path("home/.cache/tool/inner/deeper"), r.now);
    ASSERT_TRUE(context.inherited);
    EXPECT_EQ(r.classifier.catalog().rule(context.inherited->ruleIndex)->id(), "linux.cache.xdg");
    // The source is the first folder below .cache, not .cache itself: the root "deeper" lies two
    // levels further down and still names "tool".
    EXPECT_EQ(context.inheritedFromPath, r.home + "/.cache/tool");
    EXPECT_TRUE(context.classification.traits.contains(ClassificationTraits::inherited));
    EXPECT_EQ(context.classification.category, FileCategory::caches);
}

TEST(AncestorContextResolver, RootsOutsideHomeStartAtTheDiskRoot) {
    Resolving r;
    const auto outside = r.fixture.path("elsewhere/photos.photoslibrary");
    r.fixture.directory("elsewhere/photos.photoslibrary");
    const auto context = r.resolver.rootContext(outside, r.now);
    const auto listed = r.enumerator.listed();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), "/");
    EXPECT_EQ(listed.back(), r.fixture.path("elsewhere"));
    // The fixture makes a plain empty directory, so its name is what turns it into a package.
    EXPECT_EQ(context.kind, NodeKind::package);

    // The disk root alone, named "/", lists nothing.
    RecordingEnumerator quiet;
    const auto diskRoot = AncestorContextResolver(r.classifier, quiet).rootContext("/", r.now);
    EXPECT_TRUE(quiet.listed().empty());
    EXPECT_TRUE(diskRoot.identity);
}

TEST(AncestorContextResolver, UnlistableAncestorsAndMissingRootsAreNoFailure) {
    Resolving r;
    r.fixture.file("home/locked/package.json", 20);
    r.fixture.directory("home/locked/inside");
    r.fixture.makeUnreadable("home/locked");
    const auto root = r.fixture.path("home/locked/inside");
    const auto missing = r.fixture.path("home/gone");
    const auto home = r.home;
    // The callback answers with a number: 1 if markers were found through the locked folder, 2 if
    // the missing root got an identity or a time, 0 if both hold. The locked folder does contain a
    // package.json, so empty markers show that the failed listing was passed over.
    const int failed = unprivileged::run([&] {
        const ClassificationEngine classifier(home, RuleCatalog::builtIn());
        const BulkFileEnumerator enumerator;
        const AncestorContextResolver resolver(classifier, enumerator);
        if (!resolver.rootContext(root, Date::now()).parentMarkers.isEmpty())
            return 1;
        const auto gone = resolver.rootContext(missing, Date::now());
        return gone.identity || gone.modified != 0 ? 2 : 0;
    });
    EXPECT_EQ(failed, 0);
}

} // namespace
} // namespace sorvik
