/*
 * Lists the expected verdict for places of the sample home and supplies the application inventory
 * under which those verdicts hold. Each row of the table names a path below the home folder and
 * what the rules should report for it, so a caller can look up the scanned item by path and
 * compare field by field. Most paths come from the constants of SampleHome::Path; places without a
 * constant of their own are joined from one or spelled out. The table and the inventory form one
 * expectation: a change to who is installed or running can call for a change in the rows.
 */
#include "SorvikTestSupport/SampleHomeVerdict.hpp"

#include "SorvikTestSupport/SampleHome.hpp"

#include <string_view>

namespace sorvik {

namespace {

// Joins with exactly one slash and does not look for one already there, so `folder` must not end
// in a slash. Example: in(Path::logs, "app.log") gives "Library/Logs/ExampleApp/app.log". Both
// views are copied into strings first because string views cannot be joined with +.
std::string in(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name);
}

} // namespace

// Builds a new vector on each call, so a caller may change its copy. Rows are filled by position
// in the order path, kind, rule, category, safety; path and rule are both strings, so swapping
// them still compiles.
std::vector<SampleHomeVerdict> SampleHomeVerdict::all() {
    using Path = SampleHome::Path;
    using enum NodeKind;
    using enum FileCategory;
    // These levels are local constants, not a third `using enum`, because FileCategory and
    // SafetyLevel both have an `unknown`. The bare name below means the category, and the level is
    // written as SafetyLevel::unknown.
    const auto safe = SafetyLevel::safe, lowRisk = SafetyLevel::lowRisk, highRisk = SafetyLevel::highRisk;
    // The underscore is needed because `protected` is a C++ keyword.
    const auto reviewRequired = SafetyLevel::reviewRequired, protected_ = SafetyLevel::protected_;
    // The safety level belongs to the place, not to the rule alone: "cache.user" yields safe for
    // ExampleApp's cache but lowRisk for ActiveApp's. A rule change therefore has to be checked
    // against all rows that carry its name. Path::unreadable and Path::exampleAppGroupContainer
    // have no row, since the first is built only on request and the second not at all.
    return {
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
}

// Both applications are installed but only ActiveApp runs, which gives the table one idle and one
// running owner of caches.
FakeApplicationInventory SampleHomeVerdict::inventory() {
    using App = SampleHome::App;
    // The arguments are, in order, names by identifier, running identifiers and versions by
    // identifier. The inventory lowers identifiers when it is built and when it is asked, so
    // "com.example.ActiveApp" is found in any letter case. ActiveApp's version is written here
    // because SampleHome::App has no constant for it.
    return FakeApplicationInventory{{{std::string(App::exampleIdentifier), std::string(App::exampleName)},
                                     {std::string(App::activeIdentifier), std::string(App::activeName)}},
                                    {std::string(App::activeIdentifier)},
                                    {{std::string(App::exampleIdentifier), std::string(App::exampleVersion)},
                                     {std::string(App::activeIdentifier), "2.0"}}};
}

} // namespace sorvik
