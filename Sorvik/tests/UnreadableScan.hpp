// A scan of the sample home that met folders it could not read, or read only in part, as the
// application launched next restores it. As root every folder is readable, so the scan runs in a
// child process as an unprivileged user, writing the application's store in its data folder, which
// is then given back to this process's user.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik::testing {

// Two levels below the home: a folder of old papers whose sealed folder the scan cannot open; the
// sample home's own unreadable folder lies at its top.
inline constexpr std::string_view archive = "Projects/archive";
inline constexpr std::string_view sealed = "Projects/archive/Sealed";

// The sample home with both unreadable folders, in `fixture`'s "home".
inline SampleHome unreadableHome(FixtureBuilder& fixture, Date now) {
    const auto home = SampleHome::build(fixture, now, true);
    const auto inHome = [](std::string_view relative) { return "home/" + std::string(relative); };
    fixture.file(inHome(archive) + "/2019 report.pdf", 9'000);
    fixture.file(inHome(archive) + "/notes.txt", 3'000);
    fixture.file(inHome(sealed) + "/letters.txt", 20'000);
    fixture.makeUnreadable(inHome(sealed));
    return home;
}

// Two levels below the home, beside a small file: a folder of letters whose names the scan can
// list but whose letters it cannot examine, changed today, in a home where everything else can be
// read.
inline constexpr std::string_view post = "Projects/Post";
inline constexpr std::string_view letters = "Projects/Post/Letters";
inline constexpr std::string_view letterNames[] = {"to Ann.txt", "to Bo.txt", "to Cy.txt"};

// The sample home without its unreadable folder, with the folder of letters, in `fixture`'s "home".
inline SampleHome partlyReadHome(FixtureBuilder& fixture, Date now) {
    const auto home = SampleHome::build(fixture, now);
    fixture.file("home/" + std::string(post) + "/stamps.txt", 2'000);
    const auto folder = "home/" + std::string(letters);
    for (const auto name : letterNames)
        fixture.file(folder + "/" + std::string(name), 6'000);
    fixture.makeUnsearchable(folder);
    return home;
}

// Scans the home as the unprivileged user into the store of the data folder named by the
// environment, as a finished scan the application restores at launch; false when it did not run.
inline bool storeScanAsUnprivilegedUser(const std::filesystem::path& home) {
    namespace fs = std::filesystem;
    const fs::path folder = StoredFile::dataFolderPath();
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && ::chown(folder.c_str(), unprivileged::userID, unprivileged::userID) != 0)
        return false;
    const int result = unprivileged::run([&] {
        try {
            const auto store = std::make_shared<SQLiteStore>(SQLiteStore::defaultDatabasePath());
            const ScanCoordinator coordinator(store,
                                              ClassificationEngine(home.string(), RuleCatalog::builtIn(),
                                                                   ProtectedPathPolicy::liveSystemRoots()),
                                              std::make_shared<BulkFileEnumerator>(), MetadataCollector(),
                                              std::chrono::hours(1), 2);
            const auto scope = ScanScope::make(ScanScopeKind::custom, home.string(), std::string("Home"),
                                               false, false, {}, 0);
            coordinator.prepareScan(scope, std::nullopt, Date::now())->run();
            return 0;
        } catch (...) {
            return 1;
        }
    });
    if (asRoot) {
        // The data folder and what the scan left in it are this user's again, as the store demands.
        ::lchown(folder.c_str(), ::geteuid(), ::getegid());
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ::lchown(entry.path().c_str(), ::geteuid(), ::getegid());
    }
    return result == 0;
}

} // namespace sorvik::testing
