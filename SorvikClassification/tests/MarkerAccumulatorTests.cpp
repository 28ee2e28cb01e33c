/*
 * Checks how project markers are gathered from the names of a folder's children, and which markers
 * turn into node flags. Both tests feed children one at a time to a new accumulator and read its
 * markers at the end. Letter case does not matter, but for many names it does matter whether the
 * child is a folder or a file.
 */
#include "SorvikClassification/MarkerAccumulator.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

// isDirectory can decide as much as the name: MyApp.xcodeproj counts as a folder but not as a
// file, App.csproj the other way round, and .git counts as either.
struct Child {
    std::string name;
    bool isDirectory;
};

// The markers are read after the last child because some need more than one: a unity project is
// known only once both Assets and ProjectSettings have been seen as folders.
ProjectMarkers markersOf(const std::vector<Child>& children) {
    MarkerAccumulator accumulator;
    for (const auto& child : children)
        accumulator.observe(child.name, child.isDirectory);
    return accumulator.markers;
}

TEST(MarkerAccumulator, MarkersFromChildNames) {
    using M = ProjectMarkers;
    // The ending .csproj has 7 bytes, so 57 + 7 = 64 is the longest length still examined and 58 +
    // 7 = 65 the first that is passed over.
    const std::string long64 = std::string(57, 'a') + ".csproj"; // 64 bytes
    const std::string long65 = std::string(58, 'a') + ".csproj"; // 65 bytes
    const struct {
        const char* label;
        // The ending decides for databases: data.SQLITE-WAL counts, archive.db.backup does not,
        // and in .db the leading dot starts a name, not an extension. Outside ASCII, the Kelvin
        // sign U+212A lowers to a plain k and so completes makefile, while the İ in MAKEFİLE must
        // not pass for a plain i.
        std::vector<Child> children;
        // The whole set is compared, so a marker too many fails as well as one too few. A single
        // name can give two: key4.db is known by its full name as a credential file and by its
        // extension as a database.
        ProjectMarkers expected;
    } table[]{
        {"empty folder", {}, {}},
        {"package.json in any case", {{"Package.JSON", false}}, M::nodePackage},
        {"node_modules alone", {{"node_modules", true}}, {}},
        {"named files and folders alike", {{".git", false}}, M::sourceControl},
        {"git folder", {{".git", true}}, M::sourceControl},
        {"mercurial and subversion", {{".hg", true}, {".SVN", true}}, M::sourceControl},
        {"gradle names", {{"gradlew", false}, {"settings.gradle.kts", false}}, M::gradle},
        {"several projects",
         {{"Cargo.toml", false}, {"Makefile", false}, {"go.mod", false}},
         M{M::cargo, M::makefile, M::goModule}},
        {"python project files",
         {{"requirements.txt", false}, {"pyvenv.cfg", false}},
         M{M::pythonProject, M::pythonVirtualEnvironment}},
        {"next config and cache tag",
         {{"next.config.mjs", false}, {"CACHEDIR.TAG", false}},
         M{M::nextJSConfig, M::cacheDirectoryTag}},
        {"unity: both folders, either order", {{"ProjectSettings", true}, {"Assets", true}}, M::unityProject},
        {"unity: one folder only", {{"Assets", true}}, {}},
        {"unity: files do not count", {{"Assets", false}, {"ProjectSettings", false}}, {}},
        {"unity: one of them a file", {{"Assets", true}, {"ProjectSettings", false}}, {}},
        {"xcode project folder", {{"MyApp.xcodeproj", true}}, M::xcodeProject},
        {"xcode workspace folder", {{"MyApp.XCWorkspace", true}}, M::xcodeProject},
        {"xcode project file", {{"MyApp.xcodeproj", false}}, {}},
        {"dotnet solution", {{"App.sln", false}}, M::dotNetProject},
        {"dotnet folder does not count", {{"App.csproj", true}}, {}},
        {"fsproj", {{"lib.FSPROJ", false}}, M::dotNetProject},
        {"database wal", {{"data.SQLITE-WAL", false}}, M::databaseFile},
        {"database folder does not count", {{"store.sqlite", true}}, {}},
        {"backup of a database", {{"archive.db.backup", false}}, {}},
        {"dot file is no extension", {{".db", false}}, {}},
        {"credential name", {{"id_rsa", false}}, M::credentialFile},
        {"credential extension in any case", {{"Server.PEM", false}}, M::credentialFile},
        {"credential folder name does not count", {{"id_rsa", true}}, {}},
        {"firefox's saved passwords", {{"logins.json", false}}, M::credentialFile},
        {"their key, a database too", {{"key4.db", false}}, M{M::credentialFile, M::databaseFile}},
        {"chromium's saved passwords", {{"Login Data", false}}, M::credentialFile},
        {"chromium's account passwords", {{"Login Data For Account", false}}, M::credentialFile},
        {"an old firefox's saved passwords",
         {{"signons.sqlite", false}},
         M{M::credentialFile, M::databaseFile}},
        {"cargo's token", {{"credentials.toml", false}}, M::credentialFile},
        {"maven's master password", {{"settings-security.xml", false}}, M::credentialFile},
        {"rclone's remotes", {{"rclone.conf", false}}, M::credentialFile},
        {"github cli's hosts", {{"hosts.yml", false}}, M::credentialFile},
        {"cookies", {{"Cookies", false}}, M::credentialFile},
        {"firefox cookies", {{"cookies.sqlite", false}}, M{M::credentialFile, M::databaseFile}},
        {"autofill", {{"Web Data", false}}, M::credentialFile},
        {"kde wallet", {{"kdewallet.kwl", false}}, M::credentialFile},
        {"gnome keyring", {{"login.keyring", false}}, M::credentialFile},
        {"near a password store's name", {{"logins.json.bak", false}, {"Login Data.txt", false}}, {}},
        {"a password store's name on a folder", {{"Cookies", true}}, {}},
        {"64-byte name examined", {{long64, false}}, M::dotNetProject},
        {"65-byte name ignored", {{long65, false}}, {}},
        {"non-ASCII name lowered", {{"MAKEFİLE", false}}, {}},
        {"kelvin sign lowers to k", {{"MA\u212AEFILE", false}}, M::makefile},
        {"database beside a non-ASCII stem", {{"Köln.SQLite3", false}}, M::databaseFile},
        {"database extension with a non-ASCII letter", {{"karte.realм", false}}, {}},
        {"near the shortest marker name", {{".h", false}, {".hgx", true}}, {}},
        {"marker name with one byte more", {{"settings.gradle.ktsx", false}}, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(markersOf(row.children), row.expected);
    }
}

TEST(MarkerAccumulator, PropagatingFlags) {
    using M = ProjectMarkers;
    // Source control, credentials and databases turn into flags. The last row has package, cache
    // tag and xcode markers, which must turn into none.
    const struct {
        std::vector<Child> children;
        NodeFlags expected;
    } table[]{
        {{{"data.SQLITE-WAL", false}}, NodeFlags::containsDatabase},
        {{{".git", false}}, NodeFlags::containsSourceControl},
        {{{".git", true}, {"id_ed25519", false}, {"app.db", false}},
         NodeFlags{NodeFlags::containsSourceControl, NodeFlags::containsCredentials,
                   NodeFlags::containsDatabase}},
        {{{"package.json", false}, {"CACHEDIR.TAG", false}, {"MyApp.xcodeproj", true}}, {}},
    };
    // Markers come from real child names, so a row fails if either the gathering or the mapping to
    // flags is wrong.
    for (const auto& row : table)
        EXPECT_EQ(MarkerAccumulator::propagatingFlags(markersOf(row.children)), row.expected);
    // With the lowest 22 marker bits set at once, the result must be exactly the propagating set,
    // so no flag in it may be out of reach and none outside it may appear.
    EXPECT_EQ(MarkerAccumulator::propagatingFlags(M(0x3FFFFF)), NodeFlags::propagating);
}

} // namespace
} // namespace sorvik
