// A small home folder, built inside a fixture, in which every kind of place that scanning,
// classification, duplicate finding, uninstall assessment and cleanup planning treat in a special
// way occurs at least once, laid out as on a Mac so that the built-in rules that name those places
// apply. Names, sizes and contents are fixed; dates are fixed relative to a reference date.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sorvik {

class SampleHome {
public:
    // The two sample applications. Identifiers invented for sample data share one placeholder
    // prefix; other makers' identifiers in sample paths are their real ones.
    struct App {
        static constexpr std::string_view placeholderPrefix = "com.example";
        static constexpr std::string_view exampleIdentifier = "com.example.app";
        static constexpr std::string_view exampleName = "ExampleApp";
        static constexpr std::string_view exampleVersion = "1.4.0";
        static constexpr std::string_view activeIdentifier = "com.example.ActiveApp";
        static constexpr std::string_view activeName = "ActiveApp";
    };

    // The sample items, relative to the home folder.
    struct Path {
        static constexpr std::string_view safariCache = "Library/Caches/com.apple.Safari";
        static constexpr std::string_view chromeCache = "Library/Caches/com.google.Chrome";
        static constexpr std::string_view activeCache = "Library/Caches/com.example.ActiveApp";
        static constexpr std::string_view logs = "Library/Logs/ExampleApp";
        static constexpr std::string_view diagnosticReports = "Library/Logs/DiagnosticReports";
        static constexpr std::string_view derivedData = "Library/Developer/Xcode/DerivedData";
        static constexpr std::string_view derivedDataProject =
            "Library/Developer/Xcode/DerivedData/Sample-abcdefghijklmnopqrstuvwxyzab";
        static constexpr std::string_view archives = "Library/Developer/Xcode/Archives";
        static constexpr std::string_view webProject = "Projects/web-app";
        static constexpr std::string_view nodeModules = "Projects/web-app/node_modules";
        static constexpr std::string_view pods = "Projects/ios-app/Pods";
        static constexpr std::string_view cargoTarget = "Projects/rust-tool/target";
        static constexpr std::string_view virtualEnvironment = "Projects/py-tool/.venv";
        static constexpr std::string_view installer = "Downloads/ExampleInstaller.dmg";
        static constexpr std::string_view archive = "Downloads/photos-export.zip";
        static constexpr std::string_view downloadedPDF = "Downloads/Manual.pdf";
        static constexpr std::string_view document = "Documents/Thesis.docx";
        static constexpr std::string_view largeVideo = "Movies/Holiday.mov";
        static constexpr std::string_view unknownLarge = "Stuff/blob.bin";
        static constexpr std::string_view virtualMachine = "Parallels/Windows 11.pvm";
        static constexpr std::string_view sshKey = ".ssh/id_ed25519";
        static constexpr std::string_view keychain = "Library/Keychains/login.keychain-db";
        static constexpr std::string_view preferences = "Library/Preferences/com.example.app.plist";
        // The database file, not its folder.
        static constexpr std::string_view appSupport =
            "Library/Application Support/ExampleApp/Database.sqlite";
        // Only when the unreadable folder is asked for.
        static constexpr std::string_view unreadable = "Private";
        static constexpr std::string_view linkOutside = "Links/outside";
        static constexpr std::string_view hardLinkA = "HardLinks/original.bin";
        static constexpr std::string_view hardLinkB = "HardLinks/second-link.bin";
        static constexpr std::string_view trashItem = ".Trash/old-file.txt";
        static constexpr std::string_view exampleAppCache = "Library/Caches/com.example.app";
        static constexpr std::string_view exampleAppSavedState =
            "Library/Saved Application State/com.example.app.savedState";
        static constexpr std::string_view exampleAppScripts = "Library/Application Scripts/com.example.app";
        // Never built: where ExampleApp's group container would be.
        static constexpr std::string_view exampleAppGroupContainer =
            "Library/Group Containers/ABCDE12345.com.example.app";
        // Look-alikes of ExampleApp's leftovers that belong to other applications.
        static constexpr std::string_view decoyCache = "Library/Caches/com.example.app-helper";
        static constexpr std::string_view decoySupport = "Library/Application Support/ExampleApp Pro";
    };

    // Seconds before the reference date of the two dates the sample items carry.
    static constexpr double oldAge = 10'368'000; // 120 days
    static constexpr double recentAge = 17'280;  // 4 hours 48 minutes

    // Builds the home as "home" in the fixture's root, with "outside-scope" beside it. Stops at the
    // first failing builder operation and throws its error; what was built stays for the builder to
    // remove. The unreadable folder is made only when asked for.
    static SampleHome build(FixtureBuilder& fixture, Date now, bool includeUnreadable = false);

    // An application bundle of exactly two files, "Contents/Info.plist" (an XML property list of the
    // identifier, name and version) and the executable "Contents/MacOS/<name>" of `size` bytes, at
    // the path relative to the fixture's root. Returns the bundle's path.
    static std::filesystem::path applicationBundle(FixtureBuilder& fixture, std::string_view at,
                                                   std::string_view identifier, std::string_view name,
                                                   std::string_view version, std::int64_t size);

    const std::filesystem::path& home() const { return home_; }
    // A folder beside the home folder, which a link in the home leads to.
    const std::filesystem::path& outsideTarget() const { return outsideTarget_; }
    const std::filesystem::path& applications() const { return applications_; }

private:
    SampleHome(std::filesystem::path home, std::filesystem::path outsideTarget,
               std::filesystem::path applications);

    std::filesystem::path home_;
    std::filesystem::path outsideTarget_;
    std::filesystem::path applications_;
};

// The classification engine of the built-in rules whose home folder is a sample home. The fixture
// lies in the temporary folder, so the default protected roots "/private" and "/var" (where that
// folder lies on a Mac) are left out; the others are kept in order.
ClassificationEngine classificationEngineForFixture(std::string_view home);

} // namespace sorvik
