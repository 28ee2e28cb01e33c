/*
 * Rewrites a path as a pattern in which private parts are replaced by placeholders, and gathers
 * search terms and counts of what was removed. The path is normalised and split, a home at its
 * start is cut off, and each remaining component goes through one ordered chain of tests, where
 * the first match decides whether it is kept, shortened or replaced. A Walk carries the pieces,
 * words and counts out of that loop, and the result is put together from it. The name sets hold
 * lower-case text, so they must be searched with lowered components.
 */
#include "SorvikKnowledge/PathRedactor.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace sorvik {

namespace {

using Kind = PathRedactor::Redaction::Kind;
using NameSet = std::unordered_set<std::string_view>;

// The component after one of these names the application that owns the data.
const NameSet& ownerFolderNames() {
    // redact looks up the component before the current one here: in Library/Caches/Foo, Foo is
    // taken for an application's name because "caches" comes before it. The views point at string
    // literals, which live as long as the program.
    static const NameSet names{"application support", "caches",       "containers",
                               "group containers",    "httpstorages", "webkit"};
    return names;
}

// Kept in the pattern but too general to search for. "home" is the Linux counterpart of "users".
const NameSet& systemFolderNames() {
    // Each of these names is in keptFolderNames too. redact searches this set only after a match
    // there, so a name listed here alone would have no effect.
    static const NameSet names{"library", "users",  "volumes", "private", "var",      "usr",
                               "opt",     "system", "data",    "shared",  "services", "home"};
    return names;
}

const NameSet& knownFileNames() {
    static const NameSet names{"package.json",  "package-lock.json", "yarn.lock",    "pnpm-lock.yaml",
                               "podfile",       "podfile.lock",      "cargo.toml",   "cargo.lock",
                               "package.swift", "pyvenv.cfg",        "cachedir.tag", ".ds_store",
                               "info.plist",    "settings.json",     "docker.raw",   "requirements.txt",
                               "go.mod",        "build.gradle",      "pom.xml",      "makefile"};
    return names;
}

// Well-known folders of the system, of applications and of developer tools.
const NameSet& keptFolderNames() {
    // redact searches this set before it asks ownersPart, and wherever in the path the component
    // stands. A name added here is therefore written out as it is, so it must be one that tells
    // nothing about the user.
    static const NameSet names{"library",
                               "application support",
                               "caches",
                               "cache",
                               "cachedata",
                               "code cache",
                               "gpucache",
                               "containers",
                               "group containers",
                               "preferences",
                               "logs",
                               "saved application state",
                               "webkit",
                               "httpstorages",
                               "cookies",
                               "developer",
                               "xcode",
                               "deriveddata",
                               "coresimulator",
                               "devices",
                               "archives",
                               "ios devicesupport",
                               "watchos devicesupport",
                               "tvos devicesupport",
                               "macos devicesupport",
                               "ios device logs",
                               "userdata",
                               "previews",
                               "documents",
                               "downloads",
                               "desktop",
                               "movies",
                               "music",
                               "pictures",
                               "public",
                               "applications",
                               "sites",
                               "mobile documents",
                               "cloudstorage",
                               "mobilesync",
                               "backup",
                               "diagnosticreports",
                               "crashreporter",
                               "node_modules",
                               "build",
                               "dist",
                               "out",
                               "target",
                               "pods",
                               "__pycache__",
                               ".venv",
                               "venv",
                               ".gradle",
                               ".npm",
                               "_cacache",
                               ".cargo",
                               "registry",
                               ".m2",
                               "repository",
                               ".cache",
                               ".config",
                               "go",
                               "pkg",
                               "mod",
                               "sourcepackages",
                               "index.noindex",
                               "intermediates.noindex",
                               "modulecache.noindex",
                               "products",
                               "trash",
                               "tmp",
                               "temp",
                               "system",
                               "users",
                               "volumes",
                               "private",
                               "var",
                               "usr",
                               "opt",
                               "homebrew",
                               "fonts",
                               "keychains",
                               "mail",
                               "photos library",
                               "extensions",
                               "plugins",
                               "services",
                               "frameworks",
                               "shared",
                               "data",
                               "home"};
    return names;
}

// The constructor copies these as they stand, so they must be in lower case to be found. The size
// has to change with the list: one name too many does not compile, and one too few leaves an empty
// name at the end.
constexpr std::array<std::string_view, 57> builtInKnownNames{"xcode",
                                                             "safari",
                                                             "chrome",
                                                             "google",
                                                             "firefox",
                                                             "mozilla",
                                                             "brave",
                                                             "bravesoftware",
                                                             "opera",
                                                             "arc",
                                                             "code",
                                                             "cursor",
                                                             "visual studio code",
                                                             "jetbrains",
                                                             "intellijidea",
                                                             "pycharm",
                                                             "webstorm",
                                                             "android studio",
                                                             "slack",
                                                             "discord",
                                                             "zoom",
                                                             "spotify",
                                                             "figma",
                                                             "docker",
                                                             "orbstack",
                                                             "homebrew",
                                                             "npm",
                                                             "yarn",
                                                             "pnpm",
                                                             "pip",
                                                             "poetry",
                                                             "conda",
                                                             "gradle",
                                                             "maven",
                                                             "cocoapods",
                                                             "swiftpm",
                                                             "flutter",
                                                             "dart",
                                                             "unity",
                                                             "steam",
                                                             "adobe",
                                                             "microsoft",
                                                             "microsoft edge",
                                                             "teams",
                                                             "onedrive",
                                                             "dropbox",
                                                             "notion",
                                                             "obsidian",
                                                             "postman",
                                                             "insomnia",
                                                             "sourcetree",
                                                             "github desktop",
                                                             "tower",
                                                             "parallels",
                                                             "vmware",
                                                             "virtualbox",
                                                             "utm"};

struct KindText {
    std::string_view key, english;
};

// title uses the numeric value of the kind as the index, so the rows must stand in the order of
// the enum's values.
constexpr KindText kindTexts[] = {
    {"redaction.userName", "your user name"},
    {"redaction.folderName", "a folder name that is yours, not the app's"},
    {"redaction.fileName", "the file name (only the kind of file is kept)"},
    {"redaction.identifier", "an identifier that is unique to this computer"},
    {"redaction.version", "a version-specific folder name"},
};

// The views point into the text, which must outlive them. Separators at the ends or in a row give
// no part: "/a//b/" split at "/" gives "a" and "b", and an empty text gives nothing.
std::vector<std::string_view> nonEmptyParts(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const auto end = text.find(separator);
        const auto part = text.substr(0, end);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

// Copies each part into a string of its own, since the constructor passes a temporary lowered path
// that views would outlive.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    for (const auto part : nonEmptyParts(path, '/'))
        out.emplace_back(part);
    return out;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A UUID's text form is 32 hexadecimal digits once its hyphens go, so this test covers it too.
bool isUniqueIdentifier(std::string_view component) {
    std::size_t digits = 0;
    for (const char c : component) {
        if (c == '-')
            continue;
        if (!isHexDigit(c))
            return false;
        ++digits;
    }
    // Because twelve digits are needed, a word such as "decade", all of whose letters are
    // hexadecimal, is no identifier, while a decimal number of twelve digits is one.
    return digits >= 12;
}

// Digits of any script, as well as numerals such as Roman ones; invalid UTF-8 is no number.
bool isNumeric(std::string_view group) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(group.data());
    const auto length = static_cast<std::int32_t>(group.size());
    // U8_NEXT itself moves i past the code point it reads, so the loop has no step of its own.
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
        const auto type = u_charType(c);
        if (type != U_DECIMAL_DIGIT_NUMBER && type != U_LETTER_NUMBER && type != U_OTHER_NUMBER)
            return false;
    }
    // An empty group would pass as a number, but isVersionName gets its groups from nonEmptyParts,
    // which gives no empty ones.
    return true;
}

// "14.5", "1.2.3" and "15.0 (23A344)" are versions; "beta1.2" and "2024" are not.
bool isVersionName(std::string_view component) {
    // Only the text before the first space is judged: "15.0 (23A344)" becomes "15.0", whose groups
    // "15" and "0" are both numeric. Without a space the search gives npos and the whole component
    // is taken.
    const auto groups = nonEmptyParts(component.substr(0, component.find(' ')), '.');
    return groups.size() >= 2 && std::all_of(groups.begin(), groups.end(), isNumeric);
}

bool looksLikeBundleIdentifier(std::string_view component) {
    // Empty parts do not count, so "..a.b" has two parts and fails although it holds three dots.
    return component.find(' ') == std::string_view::npos && nonEmptyParts(component, '.').size() >= 3;
}

// "com.apple.Safari" gives "Safari"; "one.two.ab" stays whole, its last part being too short.
std::string shortApplicationName(std::string_view component) {
    if (looksLikeBundleIdentifier(component)) {
        // The test above found at least three parts, so there is a last one to take.
        const auto last = nonEmptyParts(component, '.').back();
        if (text::graphemeCount(last) > 2)
            return std::string(last);
    }
    return std::string(component);
}

// Takes the component as written for its extension and the same component in lower case for the
// search in knownFileNames.
std::optional<std::string> fileExtension(std::string_view component, const std::string& lowered) {
    auto extension = PathUtilities::lowercasedExtension(component);
    const auto length = text::graphemeCount(extension);
    // A length of zero means there is no extension. One of more than six characters is refused as
    // well, so a last component ending in ".markdown" is not written as a file of that type, and
    // redact goes on to its later tests.
    if (length < 1 || length > 6 || knownFileNames().contains(lowered))
        return std::nullopt;
    return extension;
}

// /Users/<name> of macOS other than the shared folder, and /home/<name> of Linux.
bool isAnotherUsersHome(const std::vector<std::string>& lowered) {
    // A bare /home or /users holds no user's name to remove. /users/shared is refused below, and
    // both of its components then stay in the pattern as kept folders.
    if (lowered.size() < 2)
        return false;
    return (lowered[0] == "users" && lowered[1] != "shared") || lowered[0] == "home";
}

// The folders of a Linux home, as components from the home, whose every child is named by its
// application, as a hidden folder directly in the home is.
const std::vector<std::vector<std::string_view>>& applicationDataFolders() {
    // homePlace also matches the beginning of each list: ".local" and then "share" below it are
    // both data folders, and a child of "share" is named by its application.
    static const std::vector<std::vector<std::string_view>> folders{
        {".config"}, {".cache"}, {".local", "share"}, {".var", "app"}};
    return folders;
}

// For a dataFolder the component stays as written, for an applicationName it stays unless
// ownersPart claims it, and other leaves the choice to the remaining tests in redact.
enum class HomePlace { other, dataFolder, applicationName };

// What the last of the components from a Linux home is; Linux names are matched exactly.
HomePlace homePlace(std::span<const std::string> fromHome) {
    // The span must not be empty, or this would wrap round. redact passes at least the component
    // it is looking at.
    const auto position = fromHome.size() - 1;
    for (const auto& folder : applicationDataFolders()) {
        // position is also the number of components before the last one. Longer paths than the
        // folder are skipped first, which keeps the comparison from reading past the folder's end.
        // For .local/share/Foo position is 2 and both earlier components match, so Foo is an
        // application's name; for .local/share it is 1 and "share" equals folder[1], so it is a
        // data folder.
        if (position > folder.size() || !std::equal(fromHome.begin(), fromHome.end() - 1, folder.begin()))
            continue;
        if (position == folder.size())
            return HomePlace::applicationName;
        if (fromHome.back() == folder[position])
            return HomePlace::dataFolder;
    }
    // No listed folder matched. A hidden name directly in the home, such as .mozilla, counts as
    // its application's; .config never gets this far, as it matched above at position 0.
    return position == 0 && fromHome.front().starts_with('.') ? HomePlace::applicationName : HomePlace::other;
}

// What redact gathers from the components. written gets exactly one piece for each component after
// the home, in path order. named holds application names and context the other search words, both
// with repeats until uniqued drops them. counts is indexed by the kind's numeric value, so it
// needs a place for each kind.
struct Walk {
    std::vector<std::string> written;
    std::vector<std::string> named;
    std::vector<std::string> context;
    std::array<std::int64_t, 5> counts{};

    void count(Kind kind) { ++counts[static_cast<std::size_t>(kind)]; }
};

} // namespace

std::string_view PathRedactor::Redaction::id() const {
    // redact sorts its redactions by this text, so changing a kind's raw name can move it in the
    // list.
    return rawValue(kind);
}

std::string PathRedactor::Redaction::summary() const {
    // redact reports only kinds it counted at least once, so the singular sentence is used for a
    // count of exactly one there.
    if (count > 1)
        return L10n::format("redaction.many", "Removed %ld items: %@.", {count, title(kind)});
    return L10n::format("redaction.one", "Removed %@.", {title(kind)});
}

std::string title(PathRedactor::Redaction::Kind kind) {
    const auto& text = kindTexts[static_cast<std::size_t>(kind)];
    return L10n::string(text.key, text.english);
}

// The home's components are worked out from the home directory, and the user name is looked for in
// those components, so the class must declare the three members in this order. The name has to
// equal a whole component: for the user "me", /home/me holds it and /srv/me-home does not.
PathRedactor::PathRedactor(std::string_view homeDirectory, const std::vector<std::string>& extraKnownNames,
                           std::string_view userName, std::string_view fullName)
    : homeDirectory_(PathUtilities::normalize(homeDirectory)),
      homeComponents_(components(text::lowercased(homeDirectory_))),
      homeHoldsUserName_(!userName.empty() && std::find(homeComponents_.begin(), homeComponents_.end(),
                                                        text::lowercased(userName)) != homeComponents_.end()),
      ownNames_(userName, fullName) {
    for (const auto name : builtInKnownNames)
        knownNames_.emplace(name);
    // Extra names may come in any letter case, but the set is searched with lowered components,
    // which would miss a name stored with capitals.
    for (const auto& name : extraKnownNames)
        knownNames_.insert(text::lowercased(name));
}

// Decides whether a name that looks like an application's is the user's after all, and gives the
// kind to count it under, or nothing if it may stay. Known names are tested first, so an
// application's name stays even if the user has the same one. For ".docker" the part after the dot
// is looked up too.
std::optional<PathRedactor::Redaction::Kind> PathRedactor::ownersPart(std::string_view component,
                                                                      const std::string& lowered) const {
    // A tool's hidden folder is named as the tool is.
    if (knownNames_.contains(lowered) ||
        (lowered.starts_with('.') && knownNames_.contains(lowered.substr(1))))
        return std::nullopt;
    // The component goes in as written, since OwnNames folds letter case and accents itself.
    if (ownNames_.heldBy(component))
        return Kind::userName;
    // An address, also as a link writes it.
    if (component.find('@') != std::string_view::npos || lowered.find("%40") != std::string::npos)
        return Kind::projectOrFolderName;
    return std::nullopt;
}

PathRedactor::Result PathRedactor::redact(std::string_view path) const {
    const auto original = components(PathUtilities::normalize(path));
    // Runs parallel to original: lowered[i] serves the searches in the name sets, while the
    // pattern is written from original[i].
    std::vector<std::string> lowered;
    lowered.reserve(original.size());
    for (const auto& component : original)
        lowered.push_back(text::lowercased(component));

    Walk walk;
    // Index of the first component to be written. It stays 0 for a path outside any home, which is
    // what homeRelative reads below.
    std::size_t start = 0;
    // A home of no components (the root) would otherwise claim every path as the user's.
    if (!homeComponents_.empty() && lowered.size() >= homeComponents_.size() &&
        std::equal(homeComponents_.begin(), homeComponents_.end(), lowered.begin())) {
        // Whole components were compared, so with the home /home/me the path /home/me2/x does not
        // match and goes on to the next test.
        start = homeComponents_.size();
        // A home such as /srv/test-home goes too, but saying it held the user's name would not be true.
        if (homeHoldsUserName_)
            walk.count(Kind::userName);
    } else if (isAnotherUsersHome(lowered)) {
        // Skips the parent folder and the user's name, so another user's home is written as "~/"
        // just like the user's own.
        start = 2;
        walk.count(Kind::userName);
    }
    const bool homeRelative = start > 0;

    for (std::size_t i = start; i < original.size(); ++i) {
        const auto& component = original[i];
        const auto& lower = lowered[i];
        // Empty for the first component after the home, so a folder above the home that happens to
        // be called "containers" does not turn its child into an application's name.
        const std::string_view previous = i > start ? std::string_view(lowered[i - 1]) : std::string_view();
        const bool isLast = i + 1 == original.size();
        // A name that is no valid UTF-8 can be nobody's well-known name, and must not reach a
        // pattern that is stored as JSON or a search text.
        const bool readable = text::isValidUtf8(component);
        // The span runs from the first component after the home up to and including this one,
        // hence the added 1. It is taken from original because homePlace tells capitals from small
        // letters.
        const auto place =
            homeRelative ? homePlace(std::span(original).subspan(start, i - start + 1)) : HomePlace::other;

        // The order of the branches matters. With this test first, a UUID inside a caches folder
        // is written as "<id>" and is not taken for the name of an application.
        if (isUniqueIdentifier(component)) {
            walk.written.emplace_back("<id>");
            walk.count(Kind::uniqueIdentifier);
        } else if (isVersionName(component)) {
            // "1.2.3" also has the three parts of a bundle identifier, so versions must be caught
            // before that test.
            walk.written.emplace_back("<version>");
            walk.count(Kind::versionName);
        } else if (keptFolderNames().contains(lower)) {
            walk.written.push_back(component);
            // The general names stay in the pattern but would only blur a search, so they give no
            // term.
            if (!systemFolderNames().contains(lower))
                walk.context.push_back(component);
        } else if (place == HomePlace::dataFolder) {
            // Reached by ".local", "share", ".var" and "app", which keptFolderNames does not hold.
            // They stay in the pattern and add neither a term nor a count.
            walk.written.push_back(component);
        } else if (readable &&
                   (place == HomePlace::applicationName || ownerFolderNames().contains(previous) ||
                    looksLikeBundleIdentifier(component) || knownNames_.contains(lower))) {
            // The tests above only make the component a candidate. If ownersPart claims it, the
            // name goes and is counted under the kind it gives.
            if (const auto own = ownersPart(component, lower)) {
                walk.written.emplace_back("<name>");
                walk.count(*own);
            } else {
                // The short name serves both the pattern and the terms:
                // Library/Containers/com.apple.Safari in the home gives
                // "~/Library/Containers/Safari" and the term "Safari". It is copied into written
                // before it is moved into named.
                auto name = shortApplicationName(component);
                walk.written.push_back(name);
                walk.named.push_back(std::move(name));
            }
        } else if (const auto extension = readable && isLast ? fileExtension(component, lower) : std::nullopt;
                   extension && ownNames_.heldBy(*extension)) {
            walk.written.emplace_back("<name>");
            walk.count(Kind::userName);
        } else if (extension) {
            walk.written.push_back("<file>." + *extension);
            walk.context.push_back(L10n::format("redaction.fileType", "%@ file", {*extension}));
            walk.count(Kind::fileName);
        } else if (isLast && knownFileNames().contains(lower)) {
            // fileExtension gave nothing for these names, which brings them here. The same name in
            // the middle of a path is not the last component and falls to the branch below.
            walk.written.push_back(component);
            walk.context.push_back(component);
        } else {
            // Whatever no test recognised is taken for the user's own and removed, a name of
            // invalid UTF-8 that got this far included.
            walk.written.emplace_back("<name>");
            walk.count(Kind::projectOrFolderName);
        }
    }

    Result result;
    // With the home /home/me, the path /home/me/Projects/x becomes "~/<name>/<name>", as neither
    // component is recognised. For the home itself nothing was written and the pattern is just
    // "~/".
    result.genericPattern = (homeRelative ? "~/" : "/") + text::joined(walk.written, "/");

    // The search is about the system this runs on.
    result.terms = {"Linux"};
    // Application names go in ahead of the context words. uniqued returns a new vector, so its
    // strings can be moved out.
    for (auto& term : uniqued(walk.named))
        result.terms.push_back(std::move(term));
    for (auto& term : uniqued(walk.context))
        result.terms.push_back(std::move(term));
    // A size of one means that the path gave no term of its own. This has to be tested before the
    // purpose term is added, as that would raise the size to two.
    if (result.terms.size() == 1)
        result.terms.push_back(L10n::string("redaction.fallbackTerm", "folder"));
    result.terms.push_back(L10n::string("redaction.purposeTerm", "safe to delete"));

    // Kinds that were not met are left out, so a path with nothing removed gives an empty list.
    for (const auto kind : redactionKindTable.allCases())
        if (const auto count = walk.counts[static_cast<std::size_t>(kind)]; count > 0)
            result.redactions.push_back({kind, count});
    std::sort(result.redactions.begin(), result.redactions.end(),
              [](const Redaction& a, const Redaction& b) { return a.id() < b.id(); });
    return result;
}

// Does the whole work of redact and drops the terms and counts, so a caller that needs those as
// well should call redact once.
std::string PathRedactor::redactedPattern(std::string_view path) const {
    return redact(path).genericPattern;
}

// Keeps the first of equal texts and the order of the rest: "a", "b", "a" gives "a", "b". Texts
// that differ only in letter case both stay.
std::vector<std::string> PathRedactor::uniqued(const std::vector<std::string>& texts) {
    std::vector<std::string> kept;
    // The views point into texts, which does not change during the call. Views into kept could
    // dangle, because its strings move when the vector grows.
    std::unordered_set<std::string_view> seen;
    for (const auto& text : texts)
        if (seen.insert(text).second)
            kept.push_back(text);
    return kept;
}

} // namespace sorvik
