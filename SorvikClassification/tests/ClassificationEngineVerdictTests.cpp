/*
 * Runs ClassificationEngine::classify from the facts about an item to the finished verdict and
 * compares its parts: rule, category, safety, confidence, risk, action, texts and evidence. One
 * large table works on a small catalogue written for these tests; a row becomes a context, with an
 * inherited or stored compact classification and an application inventory where the case needs
 * them. Two further tests check that a stored rule is used without matching and that the inventory
 * is not asked needlessly. The last one walks down a path with the built-in rules and hands
 * classifications from folder to folder.
 */
#include "EngineFixtures.hpp"
#include "StubInventory.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;
using Kind = Evidence::Kind;
using enum RecommendedAction;
using SafetyLevel::highRisk, SafetyLevel::lowRisk, SafetyLevel::reviewRequired, SafetyLevel::safe;

// This template and the next one feed the rules. The table spells out the finished sentences
// instead of reusing them, so a wrongly filled {origin} or {parent} shows up as a difference.
const std::string containerExplanation =
    "Private storage of the sandboxed app {origin}. Remove it only by uninstalling the app.";
const std::string gitExplanation =
    "Version-control history for the project “{parent}”. It cannot be recreated "
    "unless every change was pushed to a remote.";

// Builds the catalogue for the table. Eleven rules cover one folder below home each, so a row
// picks its rule by its path; the other four go by folder name, extension or project markers and
// can apply elsewhere. Fields left out keep their defaults, and designated initializers have to
// follow the order in which the members are declared.
ClassificationEngine verdictEngine() {
    // Some rules are near twins. tools.data and tools.owned both go stale after 30 days, but the
    // second names owner apps and so depends on the inventory too. tools.unnamed has owners but no
    // origin, which leaves an identifier to name them by. plain.folder and deps.managed are both
    // safe, but packageManaged makes credentials inside weigh far less. build.output lists markers
    // expected beside the folder, while venv.folder has no path pattern and lists a marker
    // expected inside it.
    return engineWith({
        {.id = "cache.app",
         .priority = 500,
         .match = matching({"~/Library/Caches/*"}),
         .category = FileCategory::caches,
         .categoryPath = std::vector<std::string>{"Caches", "App Caches"},
         .safety = safe,
         .confidence = 0.9,
         .explanationTemplate = "Cache data for {origin}.",
         .action = moveToTrash,
         .origin = OriginHint::componentAfterAnchor(2),
         .reproducible = true,
         .evidence = {"Located in ~/Library/Caches."}},
        {.id = "plain.folder",
         .priority = 500,
         .match = matching({"~/Plain/*"}),
         .category = FileCategory::userData,
         .safety = safe,
         .confidence = 0.7,
         .explanationTemplate = "Plain folder {name} in {parent}.",
         .action = moveToTrash},
        {.id = "deps.managed",
         .priority = 500,
         .match = matching({"~/Deps/*"}),
         .category = FileCategory::packageManagerCaches,
         .safety = safe,
         .confidence = 0.8,
         .explanationTemplate = "Dependencies.",
         .action = moveToTrash,
         .packageManaged = true},
        {.id = "tools.data",
         .priority = 500,
         .match = matching({"~/Tools/*"}),
         .category = FileCategory::developerArtifacts,
         .safety = lowRisk,
         .confidence = 0.6,
         .explanationTemplate = "Tool data.",
         .action = moveToTrash,
         .safeWhenUnmodifiedForDays = 30},
        {.id = "tools.owned",
         .priority = 500,
         .match = matching({"~/Owned/*"}),
         .category = FileCategory::applicationSupport,
         .safety = lowRisk,
         .confidence = 0.6,
         .explanationTemplate = "Owned data.",
         .action = moveToTrash,
         .origin = OriginHint::fixed("Owner App"),
         .safeWhenUnmodifiedForDays = 30,
         .ownerBundleIdentifiers = {"com.example.other", "com.example.owner"}},
        {.id = "settings.file",
         .priority = 500,
         .match = matching({"~/Library/Preferences/*"}),
         .category = FileCategory::applicationSupport,
         .safety = lowRisk,
         .confidence = 0.6,
         .explanationTemplate = "A settings file.",
         .action = review,
         .scope = RuleScope::item},
        {.id = "appsupport.sandbox-container",
         .priority = 400,
         .match = matching({"~/Library/Containers/*"}),
         .category = FileCategory::applicationSupport,
         .safety = highRisk,
         .confidence = 0.85,
         .explanationTemplate = containerExplanation,
         .action = keep,
         .origin = OriginHint::nodeName(),
         .scope = RuleScope::container,
         .evidence = {"Located in ~/Library/Containers."}},
        {.id = "userdata.git-repository",
         .priority = 960,
         .match = matching({"**/.git"}, KindFilter::directoryOrPackage),
         .category = FileCategory::userData,
         .categoryPath = std::vector<std::string>{"User Data", "Source Control"},
         .safety = highRisk,
         .confidence = 0.95,
         .explanationTemplate = gitExplanation,
         .action = keep},
        {.id = "installer.downloads",
         .priority = 500,
         .match = matching({"~/Downloads/*"}, KindFilter::file, {"dmg", "pkg"}),
         .category = FileCategory::oldInstallers,
         .safety = reviewRequired,
         .confidence = 0.7,
         .explanationTemplate = "An installer.",
         .action = review,
         .scope = RuleScope::item},
        {.id = "build.output",
         .priority = 500,
         .match = RuleMatch(std::vector<std::string>{"**/build"}, KindFilter::directory, {},
                            ProjectMarkers{ProjectMarkers::gradle, ProjectMarkers::cmake}, {}, 0, {}),
         .category = FileCategory::buildOutputs,
         .safety = safe,
         .confidence = 0.8,
         .explanationTemplate = "Build output.",
         .action = moveToTrash,
         .reproducible = true},
        {.id = "venv.folder",
         .priority = 500,
         .match = RuleMatch(std::vector<std::string>{}, KindFilter::directory, {}, {},
                            ProjectMarkers::pythonVirtualEnvironment, 0, {}),
         .category = FileCategory::developerArtifacts,
         .safety = lowRisk,
         .confidence = 0.8,
         .explanationTemplate = "A virtual environment.",
         .action = moveToTrash,
         .packageManaged = true},
        {.id = "logs.file",
         .priority = 100,
         .match = matching({}, KindFilter::file, {"log"}),
         .category = FileCategory::logs,
         .safety = lowRisk,
         .confidence = 0.6,
         .explanationTemplate = "A log file.",
         .action = moveToTrash,
         .scope = RuleScope::item},
        {.id = "appsupport.folder",
         .priority = 400,
         .match = matching({"~/Library/Application Support/*"}),
         .category = FileCategory::applicationSupport,
         .safety = lowRisk,
         .confidence = 0.7,
         .explanationTemplate = "Support files of {origin}.",
         .action = review,
         .origin = OriginHint::nodeName()},
        {.id = "tools.unnamed",
         .priority = 500,
         .match = matching({"~/Unnamed/*"}),
         .category = FileCategory::applicationSupport,
         .safety = lowRisk,
         .confidence = 0.6,
         .explanationTemplate = "Unnamed data.",
         .action = moveToTrash,
         .ownerBundleIdentifiers = {"com.example.first", "com.example.owner"}},
        {.id = "messages.archive",
         .priority = 500,
         .match = matching({"~/Library/Messages/*"}),
         .category = FileCategory::userData,
         .safety = highRisk,
         .confidence = 0.8,
         .explanationTemplate = "Message attachments.",
         .action = keep,
         .scope = RuleScope::item},
    });
}

// One case of the table: first the facts about an item, then the verdict expected for it. Rows set
// just the fields they need, yet the verdict fields are compared in each row, so a field left out
// is a claim as well: no origin, no evidence, not reproducible, not active.
struct Row {
    const char* label;
    // The item.
    const char* path;
    // Files and links have to say so, because the kind changes the words: a file was "last
    // modified 20 days ago", whereas in a folder "nothing inside has been modified".
    NodeKind kind = NodeKind::directory;
    // Added to what contextAt has set. Credentials inside raise plain or tool data to
    // reviewRequired, and a repository does the same to tool data, but managed dependencies stay
    // safe with either. A database adds 0.1 risk to a plain folder and leaves its level alone;
    // next to a repository in managed dependencies it leaves no evidence. The .git folder and what
    // lies in it get no source-control evidence, since they are the repository.
    NodeFlags flags{};
    // Age in days before now; fractions are allowed, so 1.0 / 24 is an hour. Below 2 days the item
    // counts as active, at exactly 2 it no longer does. From 30 days on the explanation mentions
    // the age. Part days are dropped, so one second short of 30 days reads as 29. An installer
    // whose app is already installed is called probably unneeded from 14 days on.
    std::optional<double> modifiedDaysAgo{};
    // Shown as evidence in the row for a file; in the row for a folder the same 3 days leave no
    // trace.
    std::optional<double> accessedDaysAgo{};
    // Says that the folder's contents are unknown. Its own date then proves nothing about them, so
    // it can make the item neither active (an hour old) nor stale (45 days old). An evidence line
    // says this in place of an age.
    bool contentsUnread = false;
    // Has the same effect as contentsUnread, with its own evidence text: the hour-old date leaves
    // the cache inactive and its risk at 0.04, where a fully read cache of that age has 0.1.
    bool contentsPartlyUnread = false;
    // Size evidence starts at 104857600 bytes, which is 100 * 1024 * 1024; the log file one byte
    // smaller gets none. The line has no impact, so a large unknown file keeps the same confidence
    // and risk as a small one.
    std::int64_t size = 0;
    // Markers of the folder that holds the item. The evidence names just those that the rule
    // lists: of the three given for build, two are cited. Together they add 0.03 once, not once
    // per marker, so 0.8 becomes 0.83.
    ProjectMarkers parentMarkers{};
    // Markers found inside the folder itself. The env row gives two, but the evidence cites
    // pyvenv.cfg alone, because venv.folder does not list the other.
    std::optional<ProjectMarkers> ownMarkers{};
    const char* inheritedFrom = nullptr; // the item inherits this ancestor's classification
    const char* compactRule = nullptr;   // a stored classification naming this rule
    // In the row where no rule matches, the app that downloaded the file also becomes the origin
    // of the verdict.
    std::optional<std::string> quarantineAgent{};
    // Entries that are not web links, such as plain text or a mailto address, are passed over. Of
    // a full address just the host is shown; user, port, path and query are dropped, so they do
    // not end up in the text.
    std::vector<std::string> downloadSources{};
    // Borrowed from the stubs in the test. Null means that nothing is known about apps: no owner
    // line appears, and data with owners does not become safe through age. An empty inventory is a
    // different case, as it still leads to the line that the owner does not appear to be
    // installed.
    const ApplicationInventory* inventory = nullptr;
    // The verdict.
    std::string ruleIdentifier{};
    // Where the policy decides without a rule, the category follows the reason: systemData for a
    // system location, userData for the mail folder. With a rule at hand its category stays, even
    // for the protected keychain.
    FileCategory category{};
    // Where a rule gives no path of its own, the expected path has one element, the display name
    // of the category. For applicationSupport that name is Application Data.
    std::vector<std::string> categoryPath{};
    // The final level, which may differ from the rule's in both directions. Credentials, a
    // repository or a policy floor raise it; age can lower it. A leftover moves to reviewRequired
    // from either side: the orphaned container comes down from highRisk, the orphaned support
    // folder goes up from lowRisk.
    SafetyLevel safety{};
    // The rule's confidence plus the confidence impacts of the evidence: 0.85 - 0.1 = 0.75 for the
    // orphaned container, 0.6 + 0.02 = 0.62 for stale tool data. An inherited item loses another
    // 0.05 that no evidence line shows, so the cache's 0.9 becomes 0.85. Protected rows expect
    // 0.95 whether or not a rule is known, and unknown ones 0.25.
    double confidence{};
    // Starts from the final level and adds the risk impacts. The rows fit starting values of 0.05
    // for safe, 0.2 for lowRisk, 0.5 for reviewRequired and 0.85 for highRisk, so credentials in a
    // plain folder give 0.5 + 0.3 = 0.8. A sum that falls too low stops at a bound of its level:
    // the reproducible cache comes to 0.05 - 0.05 = 0 but reports 0.04, and the orphaned container
    // comes to 0.35 but reports 0.4.
    double risk{};
    // Follows the final level and not just the rule. With credentials inside, moveToTrash becomes
    // review; a leftover container changes from keep to review; a settings file that the policy
    // lifts to highRisk changes from review to archive.
    RecommendedAction action{};
    // Compared in full, so the order of the sentences counts: the "Part of" prefix of an inherited
    // item, the rule's filled template, then the additions. The age comes before the warning about
    // credentials and before the request to quit the owner app.
    std::string explanation{};
    // Compared position by position. On a protected item the protection line stands before the
    // rule's own lines. The staleness line comes after the line about the installed owner, in
    // keeping with the fact that a running owner rules staleness out.
    std::vector<Evidence> evidence{};
    // The display name and not the identifier: Kept comes from the inventory, gone from
    // com.example.gone. Rows without an origin hint expect nullopt unless the item carries a
    // download agent.
    std::optional<std::string> origin{};
    // Stays false for the protected keychain, although the stored rule cache.app is marked
    // reproducible.
    bool reproducible = false;
    // Expected for a date within the last 2 days, provided the contents were read completely.
    bool active = false;
};

TEST(ClassificationEngineVerdict, Steps) {
    const auto engine = verdictEngine();
    StubInventory inventory;
    // com.example.owner is the second identifier listed by both tools.owned and tools.unnamed, so
    // one installed owner out of several is enough. com.example.gone is absent, which turns its
    // folders into leftovers.
    inventory.installed = {"com.example.kept", "com.example.owner"};
    // A running owner outweighs age: owned data unchanged for 45 days stays lowRisk with this
    // inventory and gains 0.1 risk, but becomes safe with idle.
    inventory.running = {"com.example.owner"};
    inventory.names = {{"com.example.kept", "Kept"}};
    // Lower-case names that installer file names are compared with. They are separate from the
    // identifiers in installed, which serve the checks for owners and leftovers.
    inventory.installedNames = {"visual studio code", "kept"};
    // Has the owner installed but not running, which is the difference that lets 45-day-old owned
    // data become safe.
    StubInventory idle;
    idle.installed = {"com.example.owner"};
    idle.installedNames = {"kept"};
    // Knows no apps at all, so the absence of com.example.gone proves nothing: the container is
    // not called a leftover and stays highRisk. For owners that a rule lists by identifier, the
    // answer "not installed" is still used and takes 0.05 off the risk.
    const StubInventory empty;

    // Evidence holds kind, summary, confidence impact and risk impact, in that order. Lines that
    // come from a rule, like this one, have no impact: they tell why the rule fits, and the rule's
    // own confidence already covers that.
    const Evidence cacheLine{Kind::location, "Located in ~/Library/Caches."};
    // Takes 0.05 off the risk and leaves the confidence alone. It is expected for rules marked
    // reproducible and also for items that inherit from such a folder, but not for the protected
    // keychain.
    const Evidence reproducible{Kind::reproducibility,
                                "Data of this kind is normally recreated automatically when needed.", 0,
                                -0.05};
    const Evidence containerLine{Kind::location, "Located in ~/Library/Containers."};
    // An item that no rule matches is not presumed harmless: along with this sentence it gets a
    // risk of 0.6 and the action review.
    const std::string unknownSentence =
        "Sorvik does not recognize this item, so it is treated as important until "
        "you check it. Review it before removing anything.";
    // Added when the item changed within the activity window. Activity raises the risk by 0.1 but
    // changes neither level nor action, so the cache modified an hour ago is still safe and
    // moveToTrash.
    const std::string activeSentence =
        "It changed recently, so it may be in use right now; quit the app or tool "
        "that owns it before removing it.";
    // Added after the rule's text when no installed app has the identifier that names the folder.
    // com.apple.Notes is not in the inventory either, yet it is not called a leftover, because
    // Apple's own identifiers are exempt from the check.
    const std::string orphanSentence =
        "No installed app with this identifier was found, so it may be left over from an app you removed. "
        "Apps "
        "installed outside the standard Applications folders are not detected, so check before removing it.";
    const std::vector<std::string> appCaches{"Caches", "App Caches"};
    // Neither this line nor the next has an impact: missing knowledge is stated but changes no
    // number. The two wordings differ, so mixing up the two flags would fail a row.
    const Evidence unread{Kind::heuristic,
                          "Its contents could not be read, so nothing is known about what it "
                          "holds or when it last changed."};
    const Evidence partlyUnread{Kind::heuristic, "Part of its contents could not be read, so it is not "
                                                 "known when what it holds last changed."};

    // Protection outranks rules: the keychain row names a stored cache rule and is still
    // protected. A policy floor is weaker and merely sets a minimum. Preferences goes from lowRisk
    // to highRisk and gains the policy's sentence, Messages is already highRisk and gains just the
    // evidence line, and Mail has no rule, so the policy supplies identifier, category and
    // explanation. The limits of 2, 14 and 30 days and of 100 MiB are tested on both sides, so a
    // change from "at least" to "more than" fails a row.
    const Row table[]{
        {.label = "protected keychain, whatever rule the stored classification names",
         .path = "/Users/ann/Library/Keychains/login.keychain-db",
         .kind = NodeKind::file,
         .modifiedDaysAgo = 100,
         .compactRule = "cache.app",
         .ruleIdentifier = "policy.keychain",
         .category = FileCategory::caches,
         .categoryPath = appCaches,
         .safety = SafetyLevel::protected_,
         .confidence = 0.95,
         .risk = 1.0,
         .action = protected_,
         .explanation = defaultExplanation(ProtectionReason::keychain),
         .evidence = {{Kind::protection, "Inside ~/Library/Keychains."}, cacheLine},
         .origin = "login.keychain-db"},
        {.label = "protected without a rule",
         .path = "/System/Library/Fonts",
         .ruleIdentifier = "policy.systemLocation",
         .category = FileCategory::systemData,
         .categoryPath = {"System Data"},
         .safety = SafetyLevel::protected_,
         .confidence = 0.95,
         .risk = 1.0,
         .action = protected_,
         .explanation = defaultExplanation(ProtectionReason::systemLocation),
         .evidence = {{Kind::protection, "Inside a protected macOS system location."}}},
        {.label = "unknown item",
         .path = "/Users/ann/Projects/thing.bin",
         .kind = NodeKind::file,
         .ruleIdentifier = "heuristic.unknown",
         .category = FileCategory::unknown,
         .categoryPath = {"Unknown"},
         .safety = SafetyLevel::unknown,
         .confidence = 0.25,
         .risk = 0.6,
         .action = review,
         .explanation = unknownSentence,
         .evidence = {{Kind::heuristic, "No classification rule matched this location, name or file type."}}},
        {.label = "reproducible cache untouched for 10 days",
         .path = "/Users/ann/Library/Caches/com.apple.Safari",
         .modifiedDaysAgo = 10,
         .ruleIdentifier = "cache.app",
         .category = FileCategory::caches,
         .categoryPath = appCaches,
         .safety = safe,
         .confidence = 0.9,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Cache data for Safari.",
         .evidence = {cacheLine,
                      reproducible,
                      {Kind::modificationAge, "Nothing inside has been modified in 10 days."}},
         .origin = "Safari",
         .reproducible = true},
        {.label = "the same cache modified an hour ago",
         .path = "/Users/ann/Library/Caches/com.apple.Safari",
         .modifiedDaysAgo = 1.0 / 24,
         .ruleIdentifier = "cache.app",
         .category = FileCategory::caches,
         .categoryPath = appCaches,
         .safety = safe,
         .confidence = 0.9,
         .risk = 0.1,
         .action = moveToTrash,
         .explanation = "Cache data for Safari. " + activeSentence,
         .evidence = {cacheLine,
                      reproducible,
                      {Kind::activity,
                       "Something inside changed within the last 2 day(s), so it appears to be in use.", 0,
                       0.1}},
         .origin = "Safari",
         .reproducible = true,
         .active = true},
        // Of a folder that could not be read, its own date says nothing of what is inside.
        {.label = "the same cache unread, its own date an hour ago",
         .path = "/Users/ann/Library/Caches/com.apple.Safari",
         .modifiedDaysAgo = 1.0 / 24,
         .contentsUnread = true,
         .ruleIdentifier = "cache.app",
         .category = FileCategory::caches,
         .categoryPath = appCaches,
         .safety = safe,
         .confidence = 0.9,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Cache data for Safari.",
         .evidence = {cacheLine, reproducible, unread},
         .origin = "Safari",
         .reproducible = true},
        // Nor, of one read in part, its own date or that of what was read inside it.
        {.label = "the same cache read in part, its own date an hour ago",
         .path = "/Users/ann/Library/Caches/com.apple.Safari",
         .modifiedDaysAgo = 1.0 / 24,
         .contentsPartlyUnread = true,
         .ruleIdentifier = "cache.app",
         .category = FileCategory::caches,
         .categoryPath = appCaches,
         .safety = safe,
         .confidence = 0.9,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Cache data for Safari.",
         .evidence = {cacheLine, reproducible, partlyUnread},
         .origin = "Safari",
         .reproducible = true},
        {.label = "inherited item",
         .path = "/Users/ann/Library/Caches/com.apple.Safari/fsCachedData/blob",
         .kind = NodeKind::file,
         .inheritedFrom = "/Users/ann/Library/Caches/com.apple.Safari",
         .ruleIdentifier = "cache.app",
         .category = FileCategory::caches,
         .categoryPath = appCaches,
         .safety = safe,
         .confidence = 0.85,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Part of “com.apple.Safari” (App Caches). Cache data for Safari.",
         .evidence = {{Kind::location,
                       "Inside “com.apple.Safari”, which Sorvik classified as Caches › App Caches."},
                      cacheLine,
                      reproducible},
         .origin = "Safari",
         .reproducible = true},
        {.label = "credentials inside a plain folder",
         .path = "/Users/ann/Plain/keys",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsCredentials},
         .ruleIdentifier = "plain.folder",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = reviewRequired,
         .confidence = 0.7,
         .risk = 0.8,
         .action = review,
         .explanation =
             "Plain folder keys in Plain. It contains files that look like credentials or keys, so "
             "check it before removing anything.",
         .evidence = {{Kind::protection, "Contains files that look like credentials or private keys.", 0,
                       0.3}}},
        {.label = "credentials inside managed dependencies",
         .path = "/Users/ann/Deps/openssl",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsCredentials},
         .ruleIdentifier = "deps.managed",
         .category = FileCategory::packageManagerCaches,
         .categoryPath = {"Package Manager Caches"},
         .safety = safe,
         .confidence = 0.8,
         .risk = 0.1,
         .action = moveToTrash,
         .explanation = "Dependencies.",
         .evidence =
             {{Kind::protection,
               "Contains files named like keys or certificates. Package managers and caches often include "
               "these as test fixtures.",
               0, 0.05}}},
        {.label = "a repository inside a low-risk folder",
         .path = "/Users/ann/Tools/project",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsSourceControl},
         .ruleIdentifier = "tools.data",
         .category = FileCategory::developerArtifacts,
         .categoryPath = {"Developer Artifacts"},
         .safety = reviewRequired,
         .confidence = 0.6,
         .risk = 0.75,
         .action = review,
         .explanation =
             "Tool data. It contains a source-control repository, which may hold unpublished work.",
         .evidence = {{Kind::siblingMarker,
                       "Contains a version-control repository (for example a .git folder).", 0, 0.25}}},
        {.label = "a repository in managed dependencies weighs little",
         .path = "/Users/ann/Deps/vendored",
         .flags =
             NodeFlags{NodeFlags::directory, NodeFlags::containsSourceControl, NodeFlags::containsDatabase},
         .ruleIdentifier = "deps.managed",
         .category = FileCategory::packageManagerCaches,
         .categoryPath = {"Package Manager Caches"},
         .safety = safe,
         .confidence = 0.8,
         .risk = 0.07,
         .action = moveToTrash,
         .explanation = "Dependencies.",
         .evidence = {{Kind::siblingMarker,
                       "Contains a version-control repository (for example a .git folder).", 0, 0.02}}},
        {.label = "the repository itself gets no source-control evidence",
         .path = "/Users/ann/Projects/app/.git",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsSourceControl},
         .ruleIdentifier = "userdata.git-repository",
         .category = FileCategory::userData,
         .categoryPath = {"User Data", "Source Control"},
         .safety = highRisk,
         .confidence = 0.95,
         .risk = 0.85,
         .action = keep,
         .explanation = "Version-control history for the project “app”. It cannot be recreated unless every "
                        "change was pushed to a remote."},
        {.label = "database files inside a plain folder",
         .path = "/Users/ann/Plain/store",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsDatabase},
         .ruleIdentifier = "plain.folder",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = safe,
         .confidence = 0.7,
         .risk = 0.15,
         .action = moveToTrash,
         .explanation = "Plain folder store in Plain.",
         .evidence = {{Kind::siblingMarker, "Contains database files, which often hold app data.", 0, 0.1}}},
        {.label = "orphaned container",
         .path = "/Users/ann/Library/Containers/com.example.gone",
         .inventory = &inventory,
         .ruleIdentifier = "appsupport.sandbox-container",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = reviewRequired,
         .confidence = 0.75,
         .risk = 0.4,
         .action = review,
         .explanation =
             "Private storage of the sandboxed app gone. Remove it only by uninstalling the app. " +
             orphanSentence,
         .evidence = {containerLine,
                      {Kind::installedApplication, "No installed app uses the identifier com.example.gone.",
                       -0.1, -0.15}},
         .origin = "gone"},
        {.label = "container of an installed app",
         .path = "/Users/ann/Library/Containers/com.example.kept",
         .inventory = &inventory,
         .ruleIdentifier = "appsupport.sandbox-container",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = highRisk,
         .confidence = 0.9,
         .risk = 0.85,
         .action = keep,
         .explanation = "Private storage of the sandboxed app Kept. Remove it only by uninstalling the app.",
         .evidence = {containerLine,
                      {Kind::installedApplication, "The app Kept that owns this data is installed.", 0.05}},
         .origin = "Kept"},
        {.label = "no leftover check for Apple's containers",
         .path = "/Users/ann/Library/Containers/com.apple.Notes",
         .inventory = &inventory,
         .ruleIdentifier = "appsupport.sandbox-container",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = highRisk,
         .confidence = 0.85,
         .risk = 0.85,
         .action = keep,
         .explanation = "Private storage of the sandboxed app Notes. Remove it only by uninstalling the app.",
         .evidence = {containerLine},
         .origin = "Notes"},
        {.label = "no leftover check with an empty inventory",
         .path = "/Users/ann/Library/Containers/com.example.gone",
         .inventory = &empty,
         .ruleIdentifier = "appsupport.sandbox-container",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = highRisk,
         .confidence = 0.85,
         .risk = 0.85,
         .action = keep,
         .explanation = "Private storage of the sandboxed app gone. Remove it only by uninstalling the app.",
         .evidence = {containerLine},
         .origin = "gone"},
        {.label = "stale low-risk data becomes safe",
         .path = "/Users/ann/Tools/old",
         .modifiedDaysAgo = 45,
         .ruleIdentifier = "tools.data",
         .category = FileCategory::developerArtifacts,
         .categoryPath = {"Developer Artifacts"},
         .safety = safe,
         .confidence = 0.62,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Tool data. It has not been modified in 45 days.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 45 days."},
                      {Kind::modificationAge,
                       "Unchanged for 45 days; this kind of data is considered stale after 30 days.", 0.02,
                       -0.05}}},
        {.label = "unread low-risk data, its own date old, stays as it is",
         .path = "/Users/ann/Tools/old",
         .modifiedDaysAgo = 45,
         .contentsUnread = true,
         .ruleIdentifier = "tools.data",
         .category = FileCategory::developerArtifacts,
         .categoryPath = {"Developer Artifacts"},
         .safety = lowRisk,
         .confidence = 0.6,
         .risk = 0.2,
         .action = moveToTrash,
         .explanation = "Tool data.",
         .evidence = {unread}},
        {.label = "stale data with credentials inside stays as it is",
         .path = "/Users/ann/Tools/keys",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsCredentials},
         .modifiedDaysAgo = 45,
         .ruleIdentifier = "tools.data",
         .category = FileCategory::developerArtifacts,
         .categoryPath = {"Developer Artifacts"},
         .safety = reviewRequired,
         .confidence = 0.6,
         .risk = 0.8,
         .action = review,
         .explanation = "Tool data. It has not been modified in 45 days. It contains files that look like "
                        "credentials or keys, so check it before removing anything.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 45 days."},
                      {Kind::protection, "Contains files that look like credentials or private keys.", 0,
                       0.3}}},
        {.label = "a running owner keeps stale data low risk",
         .path = "/Users/ann/Owned/data",
         .modifiedDaysAgo = 45,
         .inventory = &inventory,
         .ruleIdentifier = "tools.owned",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = lowRisk,
         .confidence = 0.6,
         .risk = 0.3,
         .action = moveToTrash,
         .explanation = "Owned data. It has not been modified in 45 days. Quit Owner App before removing it.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 45 days."},
                      {Kind::runningApplication, "Owner App is running right now.", 0, 0.1},
                      {Kind::installedApplication, "Owner App is installed."}},
         .origin = "Owner App"},
        {.label = "an idle installed owner lets stale data become safe",
         .path = "/Users/ann/Owned/data",
         .modifiedDaysAgo = 45,
         .inventory = &idle,
         .ruleIdentifier = "tools.owned",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = safe,
         .confidence = 0.62,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Owned data. It has not been modified in 45 days.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 45 days."},
                      {Kind::installedApplication, "Owner App is installed."},
                      {Kind::modificationAge,
                       "Unchanged for 45 days; this kind of data is considered stale after 30 days.", 0.02,
                       -0.05}},
         .origin = "Owner App"},
        {.label = "an owner that is not installed",
         .path = "/Users/ann/Owned/data",
         .modifiedDaysAgo = 1,
         .inventory = &empty,
         .ruleIdentifier = "tools.owned",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = lowRisk,
         .confidence = 0.6,
         .risk = 0.25,
         .action = moveToTrash,
         .explanation = "Owned data. " + activeSentence,
         .evidence = {{Kind::activity,
                       "Something inside changed within the last 2 day(s), so it appears to be in use.", 0,
                       0.1},
                      {Kind::installedApplication, "Owner App does not appear to be installed.", 0, -0.05}},
         .origin = "Owner App",
         .active = true},
        {.label = "owners without an inventory: no stale verdict",
         .path = "/Users/ann/Owned/data",
         .modifiedDaysAgo = 45,
         .ruleIdentifier = "tools.owned",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = lowRisk,
         .confidence = 0.6,
         .risk = 0.2,
         .action = moveToTrash,
         .explanation = "Owned data. It has not been modified in 45 days.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 45 days."}},
         .origin = "Owner App"},
        {.label = "a settings file under a high-risk floor",
         .path = "/Users/ann/Library/Preferences/com.x.plist",
         .kind = NodeKind::file,
         .ruleIdentifier = "settings.file",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = highRisk,
         .confidence = 0.6,
         .risk = 0.9,
         .action = archive,
         .explanation = "A settings file. " + defaultExplanation(ProtectionReason::applicationSettings),
         .evidence = {{Kind::protection, "Inside ~/Library/Preferences.", 0, 0.05}}},
        {.label = "a high-risk floor without a rule",
         .path = "/Users/ann/Library/Mail/V10",
         .ruleIdentifier = "policy.personalAppData",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = highRisk,
         .confidence = 0.8,
         .risk = 0.9,
         .action = keep,
         .explanation = defaultExplanation(ProtectionReason::personalAppData),
         .evidence = {{Kind::protection,
                       "Inside a folder managed by a personal-data app (Mail, Messages, Photos, Safari…).", 0,
                       0.05}}},
        {.label = "an installer of an installed app",
         .path = "/Users/ann/Downloads/Visual-Studio-Code-1.85-universal.dmg",
         .kind = NodeKind::file,
         .modifiedDaysAgo = 20,
         .inventory = &inventory,
         .ruleIdentifier = "installer.downloads",
         .category = FileCategory::oldInstallers,
         .categoryPath = {"Old Installers"},
         .safety = reviewRequired,
         .confidence = 0.75,
         .risk = 0.4,
         .action = review,
         .explanation =
             "An installer. An app with a matching name is already installed, so this installer is "
             "probably no longer needed.",
         .evidence = {{Kind::fileExtension, "File extension .dmg."},
                      {Kind::modificationAge, "Last modified 20 days ago."},
                      {Kind::installedApplication, "An app named “visual studio code” is installed.", 0.05,
                       -0.15}}},
        {.label = "a recent installer of an installed app",
         .path = "/Users/ann/Downloads/Visual-Studio-Code-1.85-universal.dmg",
         .kind = NodeKind::file,
         .modifiedDaysAgo = 10,
         .inventory = &inventory,
         .ruleIdentifier = "installer.downloads",
         .category = FileCategory::oldInstallers,
         .categoryPath = {"Old Installers"},
         .safety = reviewRequired,
         .confidence = 0.75,
         .risk = 0.4,
         .action = review,
         .explanation = "An installer.",
         .evidence = {{Kind::fileExtension, "File extension .dmg."},
                      {Kind::modificationAge, "Last modified 10 days ago."},
                      {Kind::installedApplication, "An app named “visual studio code” is installed.", 0.05,
                       -0.15}}},
        {.label = "download facts, a large file and its access date",
         .path = "/Users/ann/Projects/big.bin",
         .kind = NodeKind::file,
         .accessedDaysAgo = 3,
         .size = 104857600,
         .quarantineAgent = "Safari",
         .downloadSources = {"not a link", "mailto:someone@example.com", "https://example.com/files/big.bin"},
         .ruleIdentifier = "heuristic.unknown",
         .category = FileCategory::unknown,
         .categoryPath = {"Unknown"},
         .safety = SafetyLevel::unknown,
         .confidence = 0.25,
         .risk = 0.6,
         .action = review,
         .explanation = unknownSentence,
         .evidence =
             {{Kind::heuristic, "No classification rule matched this location, name or file type."},
              {Kind::accessAge,
               "Last opened 3 days ago (as far as the file system records it: mounted with relatime it "
               "notes an opening at most once a day, with noatime never)."},
              {Kind::extendedAttribute, "Downloaded with Safari (from the file's quarantine information)."},
              {Kind::extendedAttribute, "Downloaded from example.com."},
              {Kind::size, "Uses " + ClassificationEngine::formattedByteCount(104857600) + "."}},
         .origin = "Safari"},
        {.label = "one byte below the size line",
         .path = "/Users/ann/Projects/app.log",
         .kind = NodeKind::file,
         .size = 104857599,
         .ruleIdentifier = "logs.file",
         .category = FileCategory::logs,
         .categoryPath = {"Logs"},
         .safety = lowRisk,
         .confidence = 0.6,
         .risk = 0.2,
         .action = moveToTrash,
         .explanation = "A log file.",
         .evidence = {{Kind::fileExtension, "File extension .log."}}},
        {.label = "links",
         .path = "/Users/ann/Projects/link",
         .kind = NodeKind::symbolicLink,
         .flags =
             NodeFlags{NodeFlags::symbolicLink, NodeFlags::hardLinked, NodeFlags::hardLinkAlreadyCounted},
         .ruleIdentifier = "heuristic.unknown",
         .category = FileCategory::unknown,
         .categoryPath = {"Unknown"},
         .safety = SafetyLevel::unknown,
         .confidence = 0.25,
         .risk = 0.6,
         .action = review,
         .explanation = unknownSentence,
         .evidence = {{Kind::heuristic, "No classification rule matched this location, name or file type."},
                      {Kind::hardLink,
                       "This file has more than one hard link. Removing one link does not free "
                       "space while another link remains."},
                      {Kind::symbolicLink,
                       "A symbolic link. Removing it does not remove the item it points to."}}},
        {.label = "markers beside and inside",
         .path = "/Users/ann/Projects/app/build",
         .parentMarkers =
             ProjectMarkers{ProjectMarkers::gradle, ProjectMarkers::nodePackage, ProjectMarkers::cmake},
         .ruleIdentifier = "build.output",
         .category = FileCategory::buildOutputs,
         .categoryPath = {"Build Outputs"},
         .safety = safe,
         .confidence = 0.83,
         .risk = 0.04,
         .action = moveToTrash,
         .explanation = "Build output.",
         .evidence = {{Kind::siblingMarker, "The same folder contains Gradle build file, CMakeLists.txt.",
                       0.03},
                      reproducible},
         .reproducible = true},
        {.label = "inside the repository folder: no source-control evidence",
         .path = "/Users/ann/Projects/app/.git/objects",
         .flags = NodeFlags{NodeFlags::directory, NodeFlags::containsSourceControl},
         .inheritedFrom = "/Users/ann/Projects/app/.git",
         .ruleIdentifier = "userdata.git-repository",
         .category = FileCategory::userData,
         .categoryPath = {"User Data", "Source Control"},
         .safety = highRisk,
         .confidence = 0.9,
         .risk = 0.85,
         .action = keep,
         .explanation = "Part of “.git” (Source Control). Version-control history for the project “app”. "
                        "It cannot be recreated unless every change was pushed to a remote.",
         .evidence = {{Kind::location,
                       "Inside “.git”, which Sorvik classified as User Data › Source Control."}}},
        {.label = "modified exactly one activity window ago: no longer active",
         .path = "/Users/ann/Plain/boundary",
         .modifiedDaysAgo = 2,
         .ruleIdentifier = "plain.folder",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = safe,
         .confidence = 0.7,
         .risk = 0.05,
         .action = moveToTrash,
         .explanation = "Plain folder boundary in Plain.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 2 days."}}},
        {.label = "a second short of 30 days: no age sentence",
         .path = "/Users/ann/Plain/almost",
         .modifiedDaysAgo = 30 - 1 / day,
         .ruleIdentifier = "plain.folder",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = safe,
         .confidence = 0.7,
         .risk = 0.05,
         .action = moveToTrash,
         .explanation = "Plain folder almost in Plain.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 29 days."}}},
        {.label = "exactly 30 days: the age sentence",
         .path = "/Users/ann/Plain/month",
         .modifiedDaysAgo = 30,
         .ruleIdentifier = "plain.folder",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = safe,
         .confidence = 0.7,
         .risk = 0.05,
         .action = moveToTrash,
         .explanation = "Plain folder month in Plain. It has not been modified in 30 days.",
         .evidence = {{Kind::modificationAge, "Nothing inside has been modified in 30 days."}}},
        {.label = "an installer a second short of 14 days old",
         .path = "/Users/ann/Downloads/Visual-Studio-Code-1.85-universal.dmg",
         .kind = NodeKind::file,
         .modifiedDaysAgo = 14 - 1 / day,
         .inventory = &inventory,
         .ruleIdentifier = "installer.downloads",
         .category = FileCategory::oldInstallers,
         .categoryPath = {"Old Installers"},
         .safety = reviewRequired,
         .confidence = 0.75,
         .risk = 0.4,
         .action = review,
         .explanation = "An installer.",
         .evidence = {{Kind::fileExtension, "File extension .dmg."},
                      {Kind::modificationAge, "Last modified 13 days ago."},
                      {Kind::installedApplication, "An app named “visual studio code” is installed.", 0.05,
                       -0.15}}},
        {.label = "an installer exactly 14 days old",
         .path = "/Users/ann/Downloads/Visual-Studio-Code-1.85-universal.dmg",
         .kind = NodeKind::file,
         .modifiedDaysAgo = 14,
         .inventory = &inventory,
         .ruleIdentifier = "installer.downloads",
         .category = FileCategory::oldInstallers,
         .categoryPath = {"Old Installers"},
         .safety = reviewRequired,
         .confidence = 0.75,
         .risk = 0.4,
         .action = review,
         .explanation = "An installer. An app with a matching name is already installed, so this installer "
                        "is probably no longer needed.",
         .evidence = {{Kind::fileExtension, "File extension .dmg."},
                      {Kind::modificationAge, "Last modified 14 days ago."},
                      {Kind::installedApplication, "An app named “visual studio code” is installed.", 0.05,
                       -0.15}}},
        {.label = "owners named by the first identifier without an origin",
         .path = "/Users/ann/Unnamed/data",
         .inventory = &inventory,
         .ruleIdentifier = "tools.unnamed",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = lowRisk,
         .confidence = 0.6,
         .risk = 0.3,
         .action = moveToTrash,
         .explanation = "Unnamed data. Quit com.example.first before removing it.",
         .evidence = {{Kind::runningApplication, "com.example.first is running right now.", 0, 0.1},
                      {Kind::installedApplication, "com.example.first is installed."}}},
        {.label = "orphaned application support folder",
         .path = "/Users/ann/Library/Application Support/com.example.gone",
         .inventory = &inventory,
         .ruleIdentifier = "appsupport.folder",
         .category = FileCategory::applicationSupport,
         .categoryPath = {"Application Data"},
         .safety = reviewRequired,
         .confidence = 0.6,
         .risk = 0.4,
         .action = review,
         .explanation = "Support files of gone. " + orphanSentence,
         .evidence = {{Kind::installedApplication, "No installed app uses the identifier com.example.gone.",
                       -0.1, -0.15}},
         .origin = "gone"},
        {.label = "a floor no stricter than the rule adds no sentence",
         .path = "/Users/ann/Library/Messages/Attachments",
         .ruleIdentifier = "messages.archive",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = highRisk,
         .confidence = 0.8,
         .risk = 0.9,
         .action = keep,
         .explanation = "Message attachments.",
         .evidence = {{Kind::protection,
                       "Inside a folder managed by a personal-data app (Mail, Messages, Photos, Safari…).", 0,
                       0.05}}},
        {.label = "a folder's access date is not shown; the host of a full address is",
         .path = "/Users/ann/Plain/fetched",
         .accessedDaysAgo = 3,
         .downloadSources = {"https://someone@downloads.example.org:8443/a?b=c"},
         .ruleIdentifier = "plain.folder",
         .category = FileCategory::userData,
         .categoryPath = {"User Data"},
         .safety = safe,
         .confidence = 0.7,
         .risk = 0.05,
         .action = moveToTrash,
         .explanation = "Plain folder fetched in Plain.",
         .evidence = {{Kind::extendedAttribute, "Downloaded from downloads.example.org."}}},
        {.label = "own markers",
         .path = "/Users/ann/Projects/app/env",
         .ownMarkers = ProjectMarkers{ProjectMarkers::pythonVirtualEnvironment, ProjectMarkers::gemfile},
         .ruleIdentifier = "venv.folder",
         .category = FileCategory::developerArtifacts,
         .categoryPath = {"Developer Artifacts"},
         .safety = lowRisk,
         .confidence = 0.83,
         .risk = 0.2,
         .action = moveToTrash,
         .explanation = "A virtual environment.",
         .evidence = {{Kind::packageStructure, "Contains pyvenv.cfg.", 0.03}}},
    };

    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        auto context = contextAt(engine, row.path, row.kind);
        // Adds flags instead of replacing them, so a row without flags keeps those that contextAt
        // gave the context.
        context.flags |= row.flags;
        // Rows without a date leave the context's own value in place and expect no evidence about
        // age or activity.
        if (row.modifiedDaysAgo)
            context.modified = daysAgo(*row.modifiedDaysAgo);
        if (row.accessedDaysAgo)
            context.accessed = daysAgo(*row.accessedDaysAgo);
        context.contentsUnread = row.contentsUnread;
        context.contentsPartlyUnread = row.contentsPartlyUnread;
        // Both sizes get the same value, so the rows about the size line hold whichever of the two
        // the engine reads.
        context.logicalSize = context.allocatedSize = row.size;
        context.parentMarkers = row.parentMarkers;
        context.ownMarkers = row.ownMarkers;
        context.quarantineAgent = row.quarantineAgent;
        context.downloadSources = row.downloadSources;
        // Filled for rows that name a compactRule. Otherwise it stays empty and classify has to
        // match the rules itself.
        std::optional<CompactClassification> compact;
        if (row.inheritedFrom) {
            // The ancestor is first classified by the same engine, without the row's flags, dates
            // or inventory. What the item inherits is therefore the rule's plain result, before
            // anything specific to the item is added.
            context.inherited =
                engine.compactClassification(contextAt(engine, row.inheritedFrom), nullptr, now);
            // Has to be set together with the inherited classification. The path supplies the
            // folder name for the "Part of" prefix and the first evidence line, and it also fills
            // the template: .git/objects is described as history of the project app, the parent of
            // .git and not of objects.
            context.inheritedFromPath = row.inheritedFrom;
        }
        // The index is dereferenced at once, so a row may name only rules that verdictEngine
        // contains. The stored values claim a safe cache, and the keychain row shows that such a
        // claim does not lift the protection.
        if (row.compactRule)
            compact =
                CompactClassification{*engine.catalog().compactIndex(row.compactRule), FileCategory::caches,
                                      SafetyLevel::safe, 90, ClassificationTraits::matchedRule};

        // Ages are measured against the now passed in, not against the clock. Rows that lie one
        // second from a limit could not be repeated otherwise.
        const auto result = engine.classify(context, compact, row.inventory, now);
        EXPECT_EQ(result.ruleIdentifier(), row.ruleIdentifier);
        EXPECT_EQ(result.category(), row.category);
        EXPECT_EQ(result.categoryPath(), row.categoryPath);
        EXPECT_EQ(result.safetyLevel(), row.safety);
        // The number is a sum of doubles, and 0.6 + 0.02 need not equal 0.62 to the last bit, so
        // this value and the risk are compared with a tolerance.
        EXPECT_NEAR(result.confidence(), row.confidence, 1e-9);
        EXPECT_NEAR(result.riskScore(), row.risk, 1e-9);
        EXPECT_EQ(result.recommendedAction(), row.action);
        EXPECT_EQ(result.explanation(), row.explanation);
        // Has to be an ASSERT, since the loop below indexes both lists by the expected size and
        // would read past the end of a shorter result. It returns from the whole test function, so
        // the rows after a failing one are not run.
        ASSERT_EQ(result.evidence().size(), row.evidence.size());
        for (std::size_t i = 0; i < row.evidence.size(); ++i) {
            EXPECT_EQ(result.evidence()[i].kind, row.evidence[i].kind) << i;
            EXPECT_EQ(result.evidence()[i].summary, row.evidence[i].summary) << i;
            // The impacts are checked apart from the totals because a bound can hide them: a cache
            // that reports 0.04 would report the same with a larger reduction.
            EXPECT_NEAR(result.evidence()[i].confidenceImpact, row.evidence[i].confidenceImpact, 1e-9) << i;
            EXPECT_NEAR(result.evidence()[i].riskImpact, row.evidence[i].riskImpact, 1e-9) << i;
        }
        EXPECT_EQ(result.origin(), row.origin);
        EXPECT_EQ(result.isReproducible(), row.reproducible);
        EXPECT_EQ(result.appearsActivelyUsed(), row.active);
        // From here to the end of the loop the expectations are the same for each row. Verdicts of
        // the policy carry the provider name heuristic too, and no verdict brings sources or
        // knowledge with it.
        EXPECT_EQ(result.providerIdentifier(), "heuristic");
        EXPECT_EQ(result.evidenceTier(), EvidenceTier::modelInference);
        EXPECT_TRUE(result.sourceReferences().empty());
        EXPECT_EQ(result.knowledge(), std::nullopt);
    }
}

TEST(ClassificationEngineVerdict, StoredRuleIsUsedWithoutMatchingAgain) {
    const auto engine = verdictEngine();
    // A log file whose stored classification names the cache rule is explained by the cache rule.
    const auto context = contextAt(engine, "/Users/ann/Projects/app.log", NodeKind::file);
    // Contradicts the item, since the log file does not lie in ~/Library/Caches and only a stored
    // rule can lead to cache.app. The index is a position in this engine's catalogue and has no
    // meaning for another one.
    const CompactClassification stored{*engine.catalog().compactIndex("cache.app"), FileCategory::caches,
                                       SafetyLevel::safe, 90, ClassificationTraits::matchedRule};
    // The stored index wins without a look at the path. The next call passes the same context with
    // no stored classification, so the rules are matched and logs.file is found.
    EXPECT_EQ(engine.classify(context, stored, nullptr, now).ruleIdentifier(), "cache.app");
    EXPECT_EQ(engine.classify(context, std::nullopt, nullptr, now).ruleIdentifier(), "logs.file");
    // An index beyond the catalogue counts as no rule.
    const CompactClassification stale{999, FileCategory::caches, SafetyLevel::safe, 90,
                                      ClassificationTraits::matchedRule};
    // The engine does not fall back to matching: logs.file would fit this item, yet the verdict is
    // unknown. A classification stored under a larger catalogue thus ends in a request to review,
    // not in some other rule.
    EXPECT_EQ(engine.classify(context, stale, nullptr, now).ruleIdentifier(), "heuristic.unknown");
}

TEST(ClassificationEngineVerdict, AskNoInventoryWithoutNeed) {
    const auto engine = verdictEngine();
    StubInventory inventory;
    // An empty inventory would prevent the leftover check by itself, and the test would then prove
    // nothing. With one known app, com.example.gone would count as a leftover if it were looked
    // up.
    inventory.installedNames = {"kept"};
    (void)engine.classify(contextAt(engine, "/Users/ann/Library/Caches/com.apple.Safari"), std::nullopt,
                          &inventory, now);
    // Inherited items and protected locations are not checked for leftovers either.
    auto inside = contextAt(engine, "/Users/ann/Library/Containers/com.example.gone/Data");
    // compactClassification takes no inventory, so the container hands down the rule's highRisk
    // here, although a full verdict with this inventory would call it a leftover.
    inside.inherited = engine.compactClassification(
        contextAt(engine, "/Users/ann/Library/Containers/com.example.gone"), nullptr, now);
    inside.inheritedFromPath = "/Users/ann/Library/Containers/com.example.gone";
    const auto result = engine.classify(inside, std::nullopt, &inventory, now);
    // reviewRequired would mean that the leftover check had been applied to the folder inside; in
    // the table that is what happens to the container itself.
    EXPECT_EQ(result.safetyLevel(), SafetyLevel::highRisk);
    // Covers both classify calls above. The first has nothing to ask either, as cache.app names no
    // owners and the date is not involved.
    EXPECT_EQ(inventory.checks, 0);
}

} // namespace
} // namespace sorvik

namespace sorvik {
namespace {

using namespace testing;

// A scan's way through the built-in rules: each folder's compact classification, then what it hands
// down, then the full verdict of the deepest item.
TEST(ClassificationEngineVerdict, BuiltInRulesAlongAScannedPath) {
    // The rules are those built into the program, so the results differ from the table above: a
    // user cache falls under cache.user with lowRisk, not under cache.app with safe.
    const ClassificationEngine engine(engineHome, RuleCatalog::builtIn());
    StubInventory inventory;
    // One known app is enough for the inventory not to count as empty; the container
    // com.example.gone can then be recognized as a leftover.
    inventory.installedNames = {"kept"};
    const struct {
        const char* label;
        std::vector<std::string> folders; // below the home folder, each listed in turn
        NodeKind kind;                    // of the last one
        std::string ruleIdentifier;
        SafetyLevel safety;
        RecommendedAction action;
        // Just the beginning is compared. The container row, for example, leaves out the sentence
        // about a leftover that follows the rule's text.
        std::string explanationStart;
    } table[]{
        {"a user cache inherited two levels down",
         {"Library", "Caches", "com.example.tool", "blobs", "data.bin"},
         NodeKind::file,
         "cache.user",
         SafetyLevel::lowRisk,
         RecommendedAction::moveToTrash,
         "Part of “com.example.tool” (Caches)."},
        {"an orphaned sandbox container",
         {"Library", "Containers", "com.example.gone"},
         NodeKind::directory,
         "appsupport.sandbox-container",
         SafetyLevel::reviewRequired,
         RecommendedAction::review,
         "Private storage of the sandboxed app gone."},
        {"the keychain folder",
         {"Library", "Keychains", "login.keychain-db"},
         NodeKind::file,
         "policy.keychain",
         SafetyLevel::protected_,
         RecommendedAction::protected_,
         defaultExplanation(ProtectionReason::keychain)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        // The walk starts at the home folder, which is not classified itself, so the first folder
        // below it inherits nothing.
        auto location = engine.location(engineHome);
        // These two carry state from one level to the next: the classification handed down and the
        // folder it came from. While an item is being classified they must still hold the values
        // from above, so they are updated at the end of each step.
        std::optional<CompactClassification> inherited;
        std::optional<std::string> inheritedPath;
        // Declared outside the loop, like the context, because the values of the deepest item are
        // needed for the full verdict afterwards. A row needs at least one folder, or the context
        // would still be empty when it is dereferenced.
        CompactClassification compact;
        std::optional<ClassificationContext> context;
        for (std::size_t i = 0; i < row.folders.size(); ++i) {
            // Whatever has something below it must be a folder, so the row's kind applies to the
            // last name alone.
            const bool last = i + 1 == row.folders.size();
            location = location.appending(row.folders[i], engine.homeComponents());
            const auto kind = last ? row.kind : NodeKind::directory;
            context.emplace(location, row.folders[i], kind);
            // The context is constructed directly here and not by contextAt, so the flag that
            // marks a folder is set by hand. For a file such as data.bin it stays unset.
            if (isContainer(kind))
                context->flags = NodeFlags::directory;
            context->inherited = inherited;
            context->inheritedFromPath = inheritedPath;
            // The scope belongs to the parent, whose path results from cutting the last component:
            // /Users/ann/Library/Caches gives /Users/ann/Library. It is made with the
            // classification the parent received or handed down, so inherited must not be replaced
            // before this line.
            const auto scope = engine.childScope(
                engine.location(location.path.substr(0, location.path.rfind('/'))), inherited);
            // The scope lives for one iteration and is passed by address, so it serves this call
            // and must not be kept. No inventory takes part at this stage, which means that
            // leftovers are not yet recognized.
            compact = engine.compactClassification(*context, &scope, now);
            // The path moves on when the item's own classification covers its contents, and
            // otherwise stays at the folder where the inheritance began. For data.bin it must
            // still be com.example.tool and not blobs, as the expected "Part of" text shows. Doing
            // this before the context is filled would make an item inherit from itself.
            if (compact.traits.contains(ClassificationTraits::coversContents))
                inheritedPath = location.path;
            // Takes the value from above along with the new one, so a level can pass on what it
            // received; that is how data.bin is reached through blobs. It comes last because the
            // context and the scope of this level need the old value.
            inherited = ClassificationEngine::inheritableClassification(compact, inherited);
        }
        // The last compact classification goes in as the stored one, so the full verdict builds on
        // the rule found on the way down. The inventory comes in at this point: the container
        // turns from the rule's level into reviewRequired here and not during the walk.
        const auto result = engine.classify(*context, compact, &inventory, now);
        EXPECT_EQ(result.ruleIdentifier(), row.ruleIdentifier);
        EXPECT_EQ(result.safetyLevel(), row.safety);
        EXPECT_EQ(result.recommendedAction(), row.action);
        // EXPECT_TRUE reports nothing but a false value, so the actual text is added to the
        // message.
        EXPECT_TRUE(result.explanation().starts_with(row.explanationStart)) << result.explanation();
    }
}

} // namespace
} // namespace sorvik
