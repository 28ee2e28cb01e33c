/*
 * Recognises project, credential and database markers from one child name at a time and adds them
 * to the folder's running set. Each name is lower-cased once, looked up among the fixed marker
 * names, and then put to tests that apply only to folders or only to files. Markers are only ever
 * added, so the order in which children arrive does not change the result. The name table is built
 * once and shared read-only, while the accumulator holds all the state that changes.
 */
#include "SorvikClassification/MarkerAccumulator.hpp"

#include "SorvikClassification/KeyPrefilter.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace sorvik {

namespace {

// Both the limit that observe applies and the size of LoweredName's stack buffer; the two must
// stay equal.
constexpr std::size_t longestExaminedName = 64;

// Keys must be lower-case, because they are compared with lowered names, and no longer than 64
// bytes to be reached at all. The array's count has to grow with each new row.
constexpr std::array<std::pair<std::string_view, ProjectMarkers>, 30> namedMarkers{{
    {"package.json", ProjectMarkers::nodePackage},
    {"podfile", ProjectMarkers::cocoaPods},
    {"build.gradle", ProjectMarkers::gradle},
    {"build.gradle.kts", ProjectMarkers::gradle},
    {"settings.gradle", ProjectMarkers::gradle},
    {"settings.gradle.kts", ProjectMarkers::gradle},
    {"gradlew", ProjectMarkers::gradle},
    {"cargo.toml", ProjectMarkers::cargo},
    {"package.swift", ProjectMarkers::swiftPackage},
    {"pom.xml", ProjectMarkers::maven},
    {"pubspec.yaml", ProjectMarkers::pubspec},
    {"cmakelists.txt", ProjectMarkers::cmake},
    {"makefile", ProjectMarkers::makefile},
    {"gnumakefile", ProjectMarkers::makefile},
    {"pyproject.toml", ProjectMarkers::pythonProject},
    {"setup.py", ProjectMarkers::pythonProject},
    {"requirements.txt", ProjectMarkers::pythonProject},
    {"pipfile", ProjectMarkers::pythonProject},
    {"setup.cfg", ProjectMarkers::pythonProject},
    {"gemfile", ProjectMarkers::gemfile},
    {"go.mod", ProjectMarkers::goModule},
    {".git", ProjectMarkers::sourceControl},
    {".hg", ProjectMarkers::sourceControl},
    {".svn", ProjectMarkers::sourceControl},
    {"pyvenv.cfg", ProjectMarkers::pythonVirtualEnvironment},
    {"composer.json", ProjectMarkers::composer},
    {"cachedir.tag", ProjectMarkers::cacheDirectoryTag},
    {"next.config.js", ProjectMarkers::nextJSConfig},
    {"next.config.mjs", ProjectMarkers::nextJSConfig},
    {"next.config.ts", ProjectMarkers::nextJSConfig},
}};

// Written without the dot and compared whole: "app.sqlite-wal" has the extension "sqlite-wal", not
// "sqlite".
constexpr std::array<std::string_view, 6> databaseExtensionList{"sqlite", "sqlite3",  "db",
                                                                "realm",  "sqlitedb", "sqlite-wal"};

// Most names are none of the marker names: the prefilter says so before any lookup.
class MarkerNames {
public:
    MarkerNames() : byName_(namedMarkers.begin(), namedMarkers.end()) {
        // Every key must enter the prefilter as well as the map, since find takes its refusal as
        // final.
        for (const auto& named : namedMarkers)
            prefilter_.add(named.first);
    }

    std::optional<ProjectMarkers> find(std::string_view lower) const {
        if (!prefilter_.mayHold(lower))
            return std::nullopt;
        const auto found = byName_.find(lower);
        return found == byName_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::unordered_map<std::string_view, ProjectMarkers> byName_;
    KeyPrefilter prefilter_;
};

const MarkerNames& markerNames() {
    // Built on first use; C++ makes this initialisation thread-safe, and the object is const
    // afterwards, so listing threads can share it.
    static const MarkerNames built;
    return built;
}

bool isDatabaseExtension(std::string_view extension) {
    return std::find(databaseExtensionList.begin(), databaseExtensionList.end(), extension) !=
           databaseExtensionList.end();
}

// The extension of a lower-cased name, as PathUtilities::lowercasedExtension gives it; an ASCII
// name needs neither its graphemes nor another lowering.
std::string_view extensionOfLowered(std::string_view lower, std::string& storage) {
    if (!text::isAscii(lower)) {
        // Here the result points into `storage`, otherwise into `lower`, so both must outlive it.
        storage = PathUtilities::lowercasedExtension(lower);
        return storage;
    }
    // A leading dot starts no extension: ".db" gives none, "a.tar.gz" gives "gz", and a trailing
    // dot gives an empty text.
    const auto dot = lower.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view{} : lower.substr(dot + 1);
}

bool endsWithAny(std::string_view name, std::initializer_list<std::string_view> suffixes) {
    for (const auto suffix : suffixes)
        if (name.ends_with(suffix))
            return true;
    return false;
}

// Lower-cases a name of at most 64 bytes. ASCII names, nearly all of them, are lowered into a
// buffer on the stack; others take the full Unicode mapping.
class LoweredName {
public:
    // The caller must have checked the length: the loop writes one buffer byte per name byte
    // without a bound of its own.
    explicit LoweredName(std::string_view name) {
        if (text::isAscii(name)) {
            for (std::size_t i = 0; i < name.size(); ++i) {
                const char c = name[i];
                ascii_[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
            }
            view_ = std::string_view(ascii_.data(), name.size());
        } else {
            unicode_ = text::lowercased(name);
            view_ = unicode_;
        }
    }
    // view_ points into this object's own members, so a copy would go on referring to the source's
    // buffer.
    LoweredName(const LoweredName&) = delete;
    LoweredName& operator=(const LoweredName&) = delete;

    std::string_view view() const { return view_; }

private:
    // Left uninitialised on purpose of speed or not, only the bytes that view_ covers have been
    // written and may be read.
    std::array<char, longestExaminedName> ascii_;
    std::string unicode_;
    std::string_view view_;
};

} // namespace

void MarkerAccumulator::observe(std::string_view name, bool isDirectory) {
    // Counts bytes, not characters, and must come before LoweredName, whose buffer holds exactly
    // 64.
    if (name.size() > longestExaminedName)
        return;
    const LoweredName lowered(name);
    const auto lower = lowered.view();

    // Runs for files and folders alike, so ".git" counts whether it is a directory or a plain
    // file.
    if (const auto found = markerNames().find(lower))
        markers.insert(*found);

    if (isDirectory) {
        if (endsWithAny(lower, {".xcodeproj", ".xcworkspace"}))
            markers.insert(ProjectMarkers::xcodeProject);
        if (lower == "assets")
            sawAssets = true;
        else if (lower == "projectsettings")
            sawProjectSettings = true;
        // The flags persist between calls: "Assets" seen first and "ProjectSettings" many names
        // later still make a Unity project, in either order.
        if (sawAssets && sawProjectSettings)
            markers.insert(ProjectMarkers::unityProject);
        // Folders stop here, so a directory called "old.db" is not taken for a database file.
        return;
    }

    if (endsWithAny(lower, {".csproj", ".sln", ".fsproj"}))
        markers.insert(ProjectMarkers::dotNetProject);
    if (ProtectedPathPolicy::isLowercasedCredentialFileName(lower))
        markers.insert(ProjectMarkers::credentialFile);
    // Declared outside the condition because the extension may be a view into it.
    std::string storage;
    if (const auto extension = extensionOfLowered(lower, storage); isDatabaseExtension(extension))
        markers.insert(ProjectMarkers::databaseFile);
}

} // namespace sorvik
