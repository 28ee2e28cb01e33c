/*
 * Builds a sample home with macOS-style folders in a fixture, and the classification engine that
 * goes with it. Tables of items give path, kind, size and age; build() passes each item to
 * create(), which picks the builder call. What a row cannot express, build() adds itself:
 * application bundles, a link out of the home, a hard link and an unreadable folder. Order
 * matters: files are made before their folders are dated, and the unreadable folder comes after
 * the dating.
 */
#include "SorvikTestSupport/SampleHome.hpp"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvik {

namespace {

constexpr std::int64_t MiB = 1'048'576;

// An age and not a date, so that the tables need no reference date; build() maps old and recent to
// dates and unset to no date at all.
enum class Dated { unset, old, recent };

// One item of the home, in the order of creation; paths are relative to the home folder.
struct Item {
    // Says which of the other fields count: size for filled and sparse, text for text and link,
    // neither for folder.
    enum class Kind { filled, sparse, text, link, folder };

    std::string path;
    Kind kind = Kind::filled;
    std::int64_t size = 0;
    Dated date = Dated::unset;
    std::string text = {}; // the contents of a text file; the destination of a link
};

// create() calls this for each item, so a row must not begin with "home/" itself: it would end up
// in "home/home/".
std::string inHome(std::string_view relative) {
    return "home/" + std::string(relative);
}

std::string under(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name);
}

// Rows 1 to 4: the caches whose own folders are dated before the rest of the home is built.
std::vector<Item> browserAndActiveCaches() {
    using Path = SampleHome::Path;
    // state.bin is the only item of the two tables with the recent date.
    return {
        {under(Path::safariCache, "WebKit/NetworkCache/Records/entry-1"), Item::Kind::filled, 3 * MiB,
         Dated::old},
        {under(Path::safariCache, "Cache.db"), Item::Kind::filled, 2 * MiB, Dated::old},
        {under(Path::chromeCache, "Default/Cache/data_1"), Item::Kind::filled, 2 * MiB, Dated::old},
        {under(Path::activeCache, "state.bin"), Item::Kind::filled, 2 * MiB, Dated::recent},
    };
}

// The folders of the browser caches, deepest first.
std::array<std::string, 7> browserCacheFolders() {
    using Path = SampleHome::Path;
    // The array's size has to follow the list: with a row missing, the last string would be empty
    // and inHome() would turn it into "home/", dating the home folder itself.
    return {under(Path::safariCache, "WebKit/NetworkCache/Records"),
            under(Path::safariCache, "WebKit/NetworkCache"),
            under(Path::safariCache, "WebKit"),
            std::string(Path::safariCache),
            under(Path::chromeCache, "Default/Cache"),
            under(Path::chromeCache, "Default"),
            std::string(Path::chromeCache)};
}

// Rows 5 to 39.
std::vector<Item> libraryProjectsAndPersonalFiles() {
    using Path = SampleHome::Path;
    using enum Item::Kind;
    const auto old = Dated::old;
    const auto unset = Dated::unset;
    const auto derivedDataProduct = under(Path::derivedDataProject, "Build/Products/Debug/Sample.app");
    // A folder below Path::archives; Path::archive further down is another item, a single file.
    const std::string archive = under(Path::archives, "2026-01-01/Sample.xcarchive");
    // Text rows give size 0 because their length comes from the text. The link's destination is
    // resolved from the link's own folder: "../left-pad/index.js" seen from .bin leads to the
    // left-pad/index.js made two rows earlier. The sizes 1'048'586 and 1'048'577 are MiB plus 10
    // and plus 1, so both lie just above 1 MiB.
    return {
        {under(Path::logs, "app.log"), filled, 2 * MiB, old},
        {under(Path::diagnosticReports, "ExampleApp-2026-01-01.ips"), filled, 1'048'586, old},
        {under(derivedDataProduct, "Contents/MacOS/Sample"), filled, 4 * MiB, old},
        {under(Path::derivedDataProject, "Index.noindex/DataStore/v5/units/unit"), filled, 2 * MiB, old},
        {under(archive, "Info.plist"), filled, 1'024, old},
        {under(archive, "Products/Sample.app/Contents/MacOS/Sample"), filled, 2 * MiB, old},
        {under(Path::webProject, "package.json"), text, 0, unset, R"({"name":"web-app"})"},
        {under(Path::webProject, "src/index.js"), text, 0, unset, "console.log('hello')"},
        {under(Path::nodeModules, "left-pad/index.js"), filled, 2 * MiB, old},
        {under(Path::nodeModules, ".bin/placeholder"), filled, 10, old},
        {under(Path::nodeModules, ".bin/left-pad"), link, 0, unset, "../left-pad/index.js"},
        {"Projects/ios-app/Podfile", text, 0, unset, "platform :ios"},
        {under(Path::pods, "Alamofire/Source/Session.swift"), filled, 2 * MiB, old},
        {"Projects/rust-tool/Cargo.toml", text, 0, unset, "[package]"},
        {under(Path::cargoTarget, "debug/rust-tool"), filled, 3 * MiB, old},
        {under(Path::virtualEnvironment, "pyvenv.cfg"), text, 0, unset, "home = /usr/bin"},
        {under(Path::virtualEnvironment, "lib/python3.12/site-packages/pkg/module.so"), filled, 2 * MiB, old},
        {under(Path::webProject, ".git/objects"), folder, 0, unset},
        {under(Path::webProject, ".git/HEAD"), text, 0, unset, "ref: refs/heads/main"},
        {std::string(Path::installer), filled, 5 * MiB, old},
        {std::string(Path::archive), filled, 3 * MiB, old},
        {std::string(Path::downloadedPDF), filled, 2 * MiB, old},
        {std::string(Path::document), filled, 2 * MiB, old},
        {std::string(Path::largeVideo), sparse, 60 * MiB, old},
        {std::string(Path::unknownLarge), filled, 12 * MiB, old},
        {under(Path::virtualMachine, "harddisk.hdd"), filled, 3 * MiB, old},
        {std::string(Path::sshKey), filled, 512, unset},
        {std::string(Path::keychain), filled, 2 * MiB, unset},
        {std::string(Path::preferences), filled, 1'048'577, unset},
        {std::string(Path::appSupport), filled, 2 * MiB, unset},
        {under(Path::exampleAppCache, "data.bin"), filled, 256 * 1'024, old},
        {under(Path::exampleAppSavedState, "windows.data"), filled, 8'192, old},
        {under(Path::exampleAppScripts, "helper.scpt"), filled, 512, old},
        {under(Path::decoyCache, "other.bin"), filled, 64 * 1'024, old},
        {under(Path::decoySupport, "other.db"), filled, 64 * 1'024, old},
    };
}

// dates.at() throws std::out_of_range for an age missing from the map, so the map must hold all
// three. Links and folders are made without a date; build() dates the folders later. A new Kind
// needs a case of its own here, or its items are skipped without an error.
void create(FixtureBuilder& fixture, const Item& item, const std::map<Dated, std::optional<Date>>& dates) {
    const auto path = inHome(item.path);
    const auto date = dates.at(item.date);
    switch (item.kind) {
    case Item::Kind::filled:
        fixture.file(path, item.size, date);
        break;
    case Item::Kind::sparse:
        fixture.sparseFile(path, item.size, date);
        break;
    case Item::Kind::text:
        // The view selects the overload that writes contents; given a number in its place, file()
        // takes a size.
        fixture.file(path, std::string_view(item.text), date);
        break;
    case Item::Kind::link:
        fixture.symbolicLink(path, item.text);
        break;
    case Item::Kind::folder:
        fixture.directory(path);
        break;
    }
}

// Works in one pass over the input, so an ampersand that a replacement brings in is not escaped
// again: "R&D" becomes "R&amp;D" and stays so. Quotes are left as they are, which is enough for
// text between tags but not for an attribute's value. The bytes of multi-byte UTF-8 characters
// never equal these three and pass through unchanged.
std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// An XML property list (format version 1.0) of one dictionary of texts, keys in ascending order.
std::string propertyList(const std::map<std::string, std::string>& entries) {
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n";
    // The map's order makes the output the same however the caller lists the entries: for a
    // bundle, CFBundleExecutable comes first and CFBundleShortVersionString last.
    for (const auto& [key, value] : entries)
        list += "\t<key>" + xmlEscaped(key) + "</key>\n\t<string>" + xmlEscaped(value) + "</string>\n";
    list += "</dict>\n</plist>\n";
    return list;
}

} // namespace

SampleHome::SampleHome(std::filesystem::path home, std::filesystem::path outsideTarget,
                       std::filesystem::path applications)
    : home_(std::move(home)), outsideTarget_(std::move(outsideTarget)),
      applications_(std::move(applications)) {}

// The result holds paths only; the files stay in the fixture. Without includeUnreadable the
// unreadable folder is not made at all, so a caller that has to read the whole home can leave it
// out.
SampleHome SampleHome::build(FixtureBuilder& fixture, Date now, bool includeUnreadable) {
    const auto old = now.adding(-oldAge);
    const std::map<Dated, std::optional<Date>> dates{
        {Dated::unset, std::nullopt}, {Dated::old, old}, {Dated::recent, now.adding(-recentAge)}};

    fixture.directory("home");
    for (const auto& item : browserAndActiveCaches())
        create(fixture, item, dates);
    // Comes after the files, because making an entry in a folder resets that folder's modification
    // time.
    for (const auto& folder : browserCacheFolders())
        fixture.setModificationDate(old, inHome(folder));

    for (const auto& item : libraryProjectsAndPersonalFiles())
        create(fixture, item, dates);

    auto applications = fixture.directory("home/Applications");
    // The files of both bundles are given no date; their folders, and home/Applications itself,
    // turn old with the dating pass further down.
    applicationBundle(fixture, "home/Applications/ExampleApp.app", App::exampleIdentifier, App::exampleName,
                      App::exampleVersion, 512 * 1'024);
    applicationBundle(fixture, "home/Applications/ActiveApp.app", App::activeIdentifier, App::activeName,
                      "2.0", 256 * 1'024);

    create(fixture, {std::string(Path::trashItem), Item::Kind::filled, 2 * MiB, Dated::old}, dates);

    // A sibling of the home, so the way from the home to these 8 MiB is the link made below; a
    // scan that followed links would count them as the home's.
    auto outside = fixture.directory("outside-scope");
    fixture.file("outside-scope/secret.bin", 8 * MiB);
    fixture.symbolicLink(inHome(Path::linkOutside), outside.string());

    // The first name has to exist before the second can be linked to it. Both then share one file:
    // adding up the names gives 4 MiB, while the disk holds 2 MiB.
    fixture.file(inHome(Path::hardLinkA), 2 * MiB);
    fixture.hardLink(inHome(Path::hardLinkB), inHome(Path::hardLinkA));

    // The active application's cache keeps its recent date, and the home folder keeps the time of
    // building like every item outside it.
    fixture.setDirectoryModificationDates("home", old, {"home", inHome(Path::activeCache)});

    // Follows the dating pass, so that pass does not meet a folder it may be unable to enter; the
    // folder and its file therefore keep the time of building. The file goes in first, while the
    // folder is still open.
    if (includeUnreadable) {
        fixture.file(inHome(under(Path::unreadable, "diary.txt")), 1'024);
        fixture.makeUnreadable(inHome(Path::unreadable));
    }
    return SampleHome(fixture.url("home"), std::move(outside), std::move(applications));
}

// Writes just an Info.plist and an executable. The name serves three times, as CFBundleName, as
// CFBundleExecutable and as the file name in Contents/MacOS, so that the list points at a file
// that exists; it must therefore not contain a slash. The size is that of the executable alone,
// and the list's own length comes on top.
std::filesystem::path SampleHome::applicationBundle(FixtureBuilder& fixture, std::string_view at,
                                                    std::string_view identifier, std::string_view name,
                                                    std::string_view version, std::int64_t size) {
    const std::map<std::string, std::string> information{
        {"CFBundleIdentifier", std::string(identifier)},
        {"CFBundleName", std::string(name)},
        {"CFBundleExecutable", std::string(name)},
        {"CFBundleShortVersionString", std::string(version)},
        {"CFBundlePackageType", "APPL"},
        {"CFBundleInfoDictionaryVersion", "6.0"},
    };
    fixture.file(under(at, "Contents/Info.plist"), std::string_view(propertyList(information)));
    fixture.file(under(at, "Contents/MacOS/" + std::string(name)), size);
    return fixture.url(at);
}

// macOS keeps its temporary folders below /var, which is a link to /private/var, so the home of a
// fixture made there would lie inside a system root. Only entries equal to these two are dropped;
// the other default roots still apply.
ClassificationEngine classificationEngineForFixture(std::string_view home) {
    auto roots = ProtectedPathPolicy::defaultSystemRoots();
    std::erase_if(roots, [](const std::string& root) { return root == "/private" || root == "/var"; });
    return ClassificationEngine(home, RuleCatalog::builtIn(), roots);
}

} // namespace sorvik
