// A whole scan of a Linux home through the scan engine with the built-in rules and the built-in
// knowledge pack, then the suggestions and the cleanup plan made from it: what each place of the
// home is, and that its structural folders and credential stores are never offered nor planned, what
// is offered in which group, and which folders warn of the secrets they hold.
#include "SorvikCleanup/CleanupPlanner.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikKnowledge/KnowledgeBaseClassificationProvider.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/IssueCollector.hpp"
#include "SorvikScanner/ScanEngine.hpp"
#include "SorvikScanner/SuggestionEngine.hpp"
#include "SorvikTestSupport/LinuxHome.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace sorvik {
namespace {

using Path = LinuxHome::Path;
using enum SuggestionGroup;
constexpr std::int64_t MiB = 1'048'576;

// Result of one scan. The tree and the collector live on the heap, so moving a Scanned out of
// scan() moves only the pointers and leaves the two objects where they are.
struct Scanned {
    std::unique_ptr<ScanTree> tree;
    std::unique_ptr<IssueCollector> issues;
};

// The home scanned as the scan coordinator scans it, every node kept however small.
Scanned scan(const ClassificationEngine& engine, const std::string& home, Date now) {
    const BulkFileEnumerator enumerator;
    // The scan starts at the home, so whatever classification needs from the folders above it has
    // to be worked out beforehand. The resolver does that, and the result becomes the first work
    // item.
    auto root = AncestorContextResolver(engine, enumerator).rootContext(home, now).workItem(engine, home);
    ScanConfiguration configuration;
    // Up to four folders may be worked on at once, so nothing in these tests may depend on the
    // order in which nodes enter the tree.
    configuration.maximumConcurrency = 4;
    configuration.homeDirectory = home;
    // Reads root.classification for the tree's own root node, which has to happen before root is
    // moved into the engine's work list below.
    Scanned scanned{std::make_unique<ScanTree>(home, root.classification),
                    std::make_unique<IssueCollector>(IssueCollector::defaultSamplesPerKind)};
    // The list of starting items holds just the home, and everything below it follows from there.
    // The resolver, the scan and later the verdicts share the same now, so an item's age can't
    // shift between the steps.
    ScanEngine(*scanned.tree, engine, configuration, enumerator, *scanned.issues, now).run({std::move(root)});
    return scanned;
}

// Builds a home on disk, scans it and sets up the classifier, all in the constructor. GoogleTest
// makes a new fixture object for each test, so each one starts from its own finished scan. From
// there verdict() asks about a single place, while candidates() runs the suggestions over the
// whole tree.
class LinuxHomeTest : public ::testing::Test {
protected:
    LinuxHomeTest()
        : fixture_("LinuxHome"), now_(Date::now()), sample_(LinuxHome::build(fixture_, now_)),
          home_(sample_.home().string()), engine_(linuxClassificationEngineForFixture(home_)),
          scanned_(scan(engine_, home_, now_)),
          knowledge_(std::make_shared<KnowledgeBaseClassificationProvider>(
              KnowledgeLoader::loadBundled(now_).base, FeedbackSnapshot(), home_, AccountNames{}, "12.0.0")),
          builder_(engine_, knowledge_) {}

    // Takes a path below the home, without a leading slash. Tree lookups and candidate URLs are
    // compared with the result, so it has to stay a plain absolute path.
    std::string path(std::string_view relative) const { return home_ + "/" + std::string(relative); }

    // The inspector's verdict; none when the scan did not keep the item.
    std::optional<ClassificationResult> verdict(std::string_view relative) const {
        const auto id = scanned_.tree->nodeIDForPath(path(relative));
        return id ? builder_.classify(*id, *scanned_.tree, nullptr, nullptr, now_) : std::nullopt;
    }

    std::vector<CleanupCandidate> candidates() const {
        // These limits and the sizes of the fixture's files belong together: 512 * 1024 is 524'288
        // bytes, half of the MiB used for unknown items, and the threshold for important folders
        // is 4 MiB, or 4'194'304 bytes. Raising one can drop rows from the tables below without
        // any rule having changed. The cap has to stay above the number of candidates, since a
        // place cut off by it would look like one that isn't offered.
        const SuggestionOptions options{.minimumSize = 512 * 1024,
                                        .largeImportantThreshold = 4 * MiB,
                                        .unknownFileThreshold = MiB,
                                        .unknownDirectoryThreshold = MiB,
                                        .maximumCandidates = 1000};
        return SuggestionEngine(builder_, nullptr).candidates(*scanned_.tree, options, now_);
    }

    // Members are initialised in this order, whatever order the constructor lists them in, and
    // they build on those above: sample_ needs fixture_ and now_, home_ comes from sample_,
    // engine_ from home_, scanned_ from engine_, and builder_ from engine_ and knowledge_. Moving
    // a line can make one of them read a member that doesn't exist yet. Destruction runs in
    // reverse, so fixture_ goes last.
    FixtureBuilder fixture_;
    Date now_;
    LinuxHome sample_;
    std::string home_;
    ClassificationEngine engine_;
    Scanned scanned_;
    std::shared_ptr<const KnowledgeBaseClassificationProvider> knowledge_;
    NodeContextBuilder builder_;
};

// What each place of the home is, as the inspector shows it after the scan.
TEST_F(LinuxHomeTest, EachPlaceGetsTheVerdictOfItsRule) {
    // One row of expectations. The rule alone doesn't settle the outcome: linux.cache.xdg gives
    // three different safety levels to three folders below, so rule, category and level are each
    // compared.
    struct Expected {
        std::string_view path;
        std::string rule;
        FileCategory category;
        SafetyLevel safety;
    };
    using enum FileCategory;
    using SafetyLevel::highRisk;
    using SafetyLevel::lowRisk;
    using SafetyLevel::protected_;
    using SafetyLevel::reviewRequired;
    using SafetyLevel::safe;
    // The two policy rules fix the level but not the category. Under policy.credentials,
    // .local/share/keyrings is applicationSupport and Chrome's Login Data is userData, yet both
    // are protected_. The rows of policy.structuralFolder likewise range over caches, downloads
    // and user data.
    const Expected table[] = {
        {".cache", "policy.structuralFolder", caches, protected_},
        {".var", "policy.structuralFolder", applicationSupport, protected_},
        {"snap", "policy.structuralFolder", applicationSupport, protected_},
        {".local/share", "policy.structuralFolder", applicationSupport, protected_},
        {Path::music, "policy.structuralFolder", userData, protected_},
        {Path::videos, "policy.structuralFolder", userData, protected_},
        {"Downloads", "policy.structuralFolder", downloads, protected_},
        {".local/share/keyrings", "policy.credentials", applicationSupport, protected_},
        {Path::firefoxPasswords, "policy.credentials", userData, protected_},
        {Path::firefoxKeys, "policy.credentials", userData, protected_},
        {Path::thunderbirdPasswords, "policy.credentials", userData, protected_},
        {Path::thunderbirdKeys, "policy.credentials", userData, protected_},
        {".config/google-chrome/Default/Login Data", "policy.credentials", userData, protected_},
        {Path::trashedFile, "linux.trash", trash, reviewRequired},
        {Path::trashRecord, "linux.trash", trash, reviewRequired},
        {Path::appCache, "linux.cache.xdg", caches, safe},
        {Path::activeCache, "linux.cache.xdg", caches, lowRisk},
        {Path::thumbnails, "linux.cache.thumbnails", caches, safe},
        {Path::oldThumbnails, "linux.cache.thumbnails", caches, safe},
        {Path::jetBrains, "linux.cache.xdg", caches, reviewRequired},
        {Path::flatpakApp, "linux.appdata.flatpak-app", applicationSupport, highRisk},
        {Path::flatpakCache, "linux.cache.flatpak-app", caches, safe},
        {Path::snapApp, "linux.appdata.snap", applicationSupport, highRisk},
        {Path::snapCommonCache, "linux.cache.snap", caches, safe},
        {Path::snapRevisionCache, "linux.cache.snap", caches, safe},
        {Path::electronCache, "linux.cache.electron-app", caches, safe},
        {Path::electronCachedData, "linux.cache.electron-app", caches, safe},
        {Path::profileCache, "linux.cache.browser-profile", browserData, safe},
        {Path::profileCodeCache, "linux.cache.browser-profile", browserData, safe},
        {Path::profileHistory, "linux.settings.xdg-config", applicationSupport, highRisk},
        {".mozilla", "linux.appdata.mozilla", browserData, highRisk},
        {Path::thunderbird, "linux.appdata.thunderbird", userData, highRisk},
        {Path::virtualMachine, "linux.vm.virtualbox", virtualMachines, highRisk},
        {Path::virtualMachineSettings, "linux.vm.virtualbox-settings", virtualMachines, highRisk},
        {Path::shaderCache, "linux.cache.steam-shaders", caches, safe},
        {Path::steamGame, "linux.games.installs", applications, highRisk},
        {Path::baloo, "linux.index.files", caches, reviewRequired},
        {Path::tracker, "linux.index.files", caches, reviewRequired},
        {Path::flatpak, "linux.appdata.flatpak-installation", applicationSupport, highRisk},
        {Path::containers, "linux.appdata.containers", virtualMachines, highRisk},
        {Path::containerVolume, "userdata.databases", userData, highRisk},
        {Path::sessionLog, "linux.logs.session", logs, lowRisk},
        {Path::xorgLog, "linux.logs.session", logs, lowRisk},
        {Path::deb, "linux.installer.downloads", oldInstallers, reviewRequired},
        {Path::rpm, "linux.installer.downloads", oldInstallers, reviewRequired},
        {Path::appImage, "linux.installer.downloads", oldInstallers, reviewRequired},
        {Path::iso, "linux.installer.downloads", oldInstallers, reviewRequired},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        const auto result = verdict(row.path);
        // An empty result means the scan didn't keep the place, so the test stops before the
        // optional is read. The three expectations after it don't stop, and one row can report a
        // wrong rule, category and level together.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ruleIdentifier(), row.rule);
        EXPECT_EQ(result->category(), row.category);
        EXPECT_EQ(result->safetyLevel(), row.safety);
    }
}

// The suggestions and the plan: every cache place in its group, the installers as installers, the
// Trash never offered, and no structural folder or credential store offered or planned.
TEST_F(LinuxHomeTest, SuggestionsAndThePlanLeaveTheHomesFrameAndSecretsAlone) {
    // The map below stores pointers into this vector, so found has to outlive it and must not grow
    // or be reordered while the map is in use.
    const auto found = candidates();
    std::map<std::string, const CleanupCandidate*> byPath;
    for (const auto& candidate : found)
        byPath[candidate.url()] = &candidate;

    // Groups are coarser than levels: the session logs are lowRisk in the verdict table and still
    // belong to safeCleanup, next to caches that are safe.
    const std::pair<std::string_view, SuggestionGroup> offered[] = {
        {Path::appCache, safeCleanup},        {Path::thumbnails, safeCleanup},
        {Path::oldThumbnails, safeCleanup},   {Path::flatpakCache, safeCleanup},
        {Path::snapCommonCache, safeCleanup}, {Path::snapRevisionCache, safeCleanup},
        {Path::electronCache, safeCleanup},   {Path::electronCachedData, safeCleanup},
        {Path::profileCache, safeCleanup},    {Path::profileCodeCache, safeCleanup},
        {Path::shaderCache, safeCleanup},     {Path::sessionLog, safeCleanup},
        {Path::xorgLog, safeCleanup},         {Path::jetBrains, reviewRecommended},
        {Path::baloo, reviewRecommended},     {Path::tracker, reviewRecommended},
        {Path::deb, reviewRecommended},       {Path::rpm, reviewRecommended},
        {Path::appImage, reviewRecommended},  {Path::iso, reviewRecommended},
    };
    for (const auto& [relative, group] : offered) {
        SCOPED_TRACE(relative);
        const auto candidate = byPath.find(path(relative));
        // Ends the test when the place isn't offered at all, since the group is read through this
        // iterator on the next line.
        ASSERT_NE(candidate, byPath.end());
        EXPECT_EQ(candidate->second->group(), group);
    }
    // Both paths were found by the loop above, so at() has a key to return here.
    for (const auto& relative : {Path::deb, Path::iso})
        EXPECT_EQ(byPath.at(path(relative))->classification().category(), FileCategory::oldInstallers);

    std::vector<std::string> structural;
    std::vector<std::string> secrets;
    for (const auto relative : LinuxHome::structuralFolders())
        structural.push_back(path(relative));
    for (const auto relative : LinuxHome::credentialStores())
        secrets.push_back(path(relative));
    for (const auto& candidate : found) {
        // Category and location are checked separately. The first catches a trash verdict
        // anywhere, the second an item under the Trash that came out with some other category.
        EXPECT_NE(candidate.classification().category(), FileCategory::trash) << candidate.url();
        EXPECT_FALSE(PathUtilities::isInside(candidate.url(), path(".local/share/Trash"))) << candidate.url();
        // Compared for equality only, because places below a structural folder may well be
        // offered: .config itself is protected, yet .config/discord/Code Cache is a candidate.
        for (const auto& folder : structural)
            EXPECT_NE(candidate.url(), folder);
        // Stricter than the check before it: nothing inside a store may be offered either, because
        // a single file in it can be the secret.
        for (const auto& store : secrets)
            EXPECT_FALSE(PathUtilities::isInside(candidate.url(), store))
                << candidate.url() << " in " << store;
    }

    // Every candidate is planned once confirmed, and the frame and the secrets never are.
    const CleanupPlanner planner(engine_.policy(), std::make_shared<LiveCleanupFileSystem>());
    // Each candidate is both requested and confirmed by its id, so a lack of confirmation can't be
    // what keeps one out of the plan.
    std::vector<CleanupRequestItem> requests;
    std::set<std::string> confirmed;
    for (const auto& candidate : found) {
        requests.emplace_back(candidate, std::nullopt, home_);
        confirmed.insert(candidate.id());
    }
    const auto plan = planner.plan(requests, confirmed);
    // The planner may not lose a request: with 30 candidates and 27 planned items, exactly 3 have
    // to be listed as skipped. The next line keeps a plan that skips everything from meeting this.
    EXPECT_EQ(plan.items.size() + plan.skipped.size(), found.size());
    EXPECT_FALSE(plan.items.empty());
    // Lying inside another confirmed folder is the one accepted reason. Path::chrome and its
    // ShaderCache are both candidates, for example; with both confirmed, the cache goes along with
    // the folder and needs no item of its own.
    for (const auto& skipped : plan.skipped)
        EXPECT_EQ(skipped.reason.which(), CleanupSkipReason::Case::coveredBySelectedFolder)
            << skipped.request.path();
    auto untouchable = structural;
    untouchable.insert(untouchable.end(), secrets.begin(), secrets.end());
    // These places aren't among the candidates, so a request for each is made by hand and put
    // straight to the planner. This shows that the planner refuses them itself and doesn't rely on
    // the suggestions having left them out.
    for (const auto& place : untouchable) {
        SCOPED_TRACE(place);
        const auto id = scanned_.tree->nodeIDForPath(place);
        // The place has to be in the scanned tree, or its refusal would prove nothing. The verdict
        // dereferenced below needs the node as well.
        ASSERT_TRUE(id);
        // verdict() wants a path below the home, so the home and its slash are cut off: with a
        // home of /tmp/h, six characters long, substr(7) turns /tmp/h/.cache into .cache. Kind and
        // group are the same for each place, whatever it is, so the refusal must not depend on
        // them.
        const CleanupCandidate asked({.nodeID = id,
                                      .url = place,
                                      .name = std::string(PathUtilities::lastComponent(place)),
                                      .kind = NodeKind::directory,
                                      .classification = *verdict(place.substr(home_.size() + 1)),
                                      .group = unknownItems});
        const auto reason = planner.skipReason(CleanupRequestItem(asked, std::nullopt, home_), true);
        ASSERT_TRUE(reason);
        // The reason matters as much as the refusal: coveredBySelectedFolder, for instance, would
        // mean that the place was left out because of the selection and not because of what it is.
        EXPECT_EQ(reason->which(), CleanupSkipReason::Case::protectedLocation);
    }
}

// What the suggestions make of each place: offered in which group, or not at all; the inspector's
// safety; and whether the folder carries the flag of credentials below it. Folders around password
// stores are marked so; a toolchain's global packages, the files of a conda environment, a game's
// saves, prefixes and installs are never offered on their own; the caches that rebuild themselves
// are offered.
TEST_F(LinuxHomeTest, EachPlaceIsOfferedInItsGroupWithItsFlags) {
    // The path owns its text, unlike the string_view in the first table, because some rows are
    // joined by in() and a view into such a temporary would dangle once the table is built. An
    // empty offered means that the place isn't a candidate itself; a folder around it may still be
    // one.
    struct Expected {
        std::string path;
        std::optional<SuggestionGroup> offered;
        SafetyLevel safety;
        bool credentials;
    };
    using enum SafetyLevel;
    const auto in = [](std::string_view folder, std::string_view name) {
        return std::string(folder) + "/" + std::string(name);
    };
    const std::string steam(Path::steam);
    // The credentials flag tells what a folder holds, not what an item is: Path::cargoCredentials
    // is protected_ with false, .cargo has true, and .cargo/registry stays false. So true doesn't
    // imply protected_, nor the other way round.
    const Expected table[] = {
        // Password stores inside offered folders.
        {std::string(Path::thunderbird), largeButImportant, highRisk, true},
        {".mozilla", largeButImportant, highRisk, true},
        {std::string(Path::chrome), largeButImportant, highRisk, true},
        {std::string(Path::chromium), largeButImportant, highRisk, true},
        {std::string(Path::flatpakFirefox), largeButImportant, highRisk, true},
        {std::string(Path::snapApp), largeButImportant, highRisk, true},
        {".kde", unknownItems, SafetyLevel::unknown, true},
        {std::string(Path::oldWallet), std::nullopt, protected_, true},
        {".local/share/kwalletd", std::nullopt, protected_, true},
        {".local/share/keyrings", std::nullopt, protected_, true},
        {".cargo", std::nullopt, SafetyLevel::unknown, true},
        {std::string(Path::cargoCredentials), std::nullopt, protected_, false},
        {".cargo/registry", developerArtifacts, safe, false},
        {".m2", std::nullopt, SafetyLevel::unknown, true},
        {std::string(Path::mavenSecurity), std::nullopt, protected_, false},
        {".config/rclone", std::nullopt, highRisk, true},
        {std::string(Path::rclone), std::nullopt, protected_, false},
        {".config/gh", std::nullopt, protected_, true},
        {".config", std::nullopt, protected_, true},
        {std::string(Path::dockerConfig), std::nullopt, protected_, false},
        // A toolchain's global packages.
        {std::string(Path::nvmGlobal), std::nullopt, highRisk, false},
        {std::string(Path::nvmNpmDependencies), std::nullopt, highRisk, false},
        {std::string(Path::voltaGlobal), std::nullopt, highRisk, false},
        {std::string(Path::localGlobal), std::nullopt, highRisk, false},
        // Caches that rebuild themselves.
        {in(Path::flatpakElectron, "Cache"), safeCleanup, safe, false},
        {in(Path::flatpakElectron, "Code Cache"), safeCleanup, safe, false},
        {in(Path::flatpakElectron, "GPUCache"), safeCleanup, safe, false},
        {in(Path::flatpakElectron, "Service Worker/CacheStorage"), safeCleanup, safe, false},
        {in(Path::slack, "Cache"), safeCleanup, safe, false},
        {in(Path::slack, "logs"), safeCleanup, safe, false},
        {".config/discord/Code Cache", safeCleanup, safe, false},
        {".config/Code/logs", safeCleanup, safe, false},
        {std::string(Path::firefoxStartupCache), safeCleanup, safe, false},
        {std::string(Path::thunderbirdCache), safeCleanup, safe, false},
        {in(Path::chrome, "ShaderCache"), safeCleanup, safe, false},
        {in(Path::chrome, "GrShaderCache"), safeCleanup, safe, false},
        {in(Path::chrome, "GraphiteDawnCache"), safeCleanup, safe, false},
        {".nvm/.cache", developerArtifacts, safe, false},
        {".pyenv/cache", developerArtifacts, safe, false},
        {".rustup/downloads", developerArtifacts, safe, false},
        {".rustup/tmp", developerArtifacts, safe, false},
        {in(steam, "appcache/httpcache"), safeCleanup, safe, false},
        {in(steam, "depotcache"), safeCleanup, safe, false},
        {in(steam, "logs"), safeCleanup, safe, false},
        {std::string(Path::buildxCache), safeCleanup, safe, false},
        // Files of a whole.
        {std::string(Path::condaLibrary), std::nullopt, highRisk, false},
        {".conda/envs", std::nullopt, SafetyLevel::unknown, false},
        {std::string(Path::minicondaLibrary), std::nullopt, highRisk, false},
        {"miniconda3", largeButImportant, highRisk, false},
        {std::string(Path::minicondaPackages), developerArtifacts, safe, false},
        {std::string(Path::minecraftWorld), std::nullopt, highRisk, false},
        {".minecraft/saves", std::nullopt, highRisk, false},
        {std::string(Path::minecraftGame), std::nullopt, highRisk, false},
        {std::string(Path::heroicPrefixFile), std::nullopt, highRisk, false},
        {std::string(Path::heroic), largeButImportant, highRisk, false},
        {std::string(Path::lutrisGameFile), std::nullopt, highRisk, false},
        {std::string(Path::bottleFile), std::nullopt, highRisk, false},
        {std::string(Path::compatdataFile), std::nullopt, highRisk, false},
    };
    // URL and group are copied, because the vector returned by candidates() lives only as long as
    // the loop over it.
    std::map<std::string, SuggestionGroup> offered;
    for (const auto& candidate : candidates())
        offered.emplace(candidate.url(), candidate.group());
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        const auto id = scanned_.tree->nodeIDForPath(path(row.path));
        // Needed above all for the rows with std::nullopt: a path that isn't in the tree wouldn't
        // be offered either, so a mistyped row would pass unnoticed.
        ASSERT_TRUE(id);
        const auto found = offered.find(path(row.path));
        // Both sides are optionals, so an unexpected candidate, an absent one and a wrong group
        // all fail this one comparison.
        EXPECT_EQ(found == offered.end() ? std::nullopt : std::optional(found->second), row.offered);
        EXPECT_EQ(verdict(row.path)->safetyLevel(), row.safety);
        // The lambda returns the flags by value, so nothing of the reader is used after read() has
        // ended.
        const auto flags =
            scanned_.tree->read([&](const ScanTreeReader& reader) { return reader.flags(*id); });
        EXPECT_EQ(flags.contains(NodeFlags::containsCredentials), row.credentials);
    }
}

// Confirmed one by one, a folder that holds a password store is planned with a warning that says
// so; a cache without one is not.
TEST_F(LinuxHomeTest, APlannedFolderThatHoldsPasswordsSaysSo) {
    // Has to match the planner's warning letter for letter, as the check below looks for an equal
    // string. A rewording there makes the rows with true fail, while those with false would go on
    // passing.
    const std::string sensitive = "It holds saved passwords, keys or other credentials, which would go to "
                                  "the Trash with it.";
    std::vector<CleanupRequestItem> requests;
    std::set<std::string> confirmed;
    for (const auto& candidate : candidates()) {
        requests.emplace_back(candidate, std::nullopt, home_);
        confirmed.insert(candidate.id());
    }
    const CleanupPlanner planner(engine_.policy(), std::make_shared<LiveCleanupFileSystem>());
    // Filled from planned items only. A folder that was skipped has no key here, which is
    // different from a key with an empty list.
    std::map<std::string, std::vector<std::string>> warnings;
    for (const auto& item : planner.plan(requests, confirmed).items)
        warnings.emplace(item.request.candidate().url(), item.warnings);
    // Path::heroic is highRisk just like Path::chrome but has no credentials flag, so its row
    // shows that the warning doesn't simply follow the safety level.
    const std::pair<std::string_view, bool> table[] = {
        {Path::thunderbird, true},    {".mozilla", true},    {Path::chrome, true}, {Path::chromium, true},
        {Path::flatpakFirefox, true}, {Path::snapApp, true}, {".kde", true},       {Path::appCache, false},
        {Path::heroic, false},
    };
    for (const auto& [relative, holds] : table) {
        SCOPED_TRACE(relative);
        const auto found = warnings.find(path(relative));
        // Guards the iterator and also proves that the folder was planned as an item of its own,
        // not merely covered by another one.
        ASSERT_NE(found, warnings.end());
        EXPECT_EQ(std::find(found->second.begin(), found->second.end(), sensitive) != found->second.end(),
                  holds);
    }
}

} // namespace
} // namespace sorvik
