// The names and sentences of the full verdict: origins, filled explanation templates, installer
// names, protection evidence and sizes.
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/KnownOrigins.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/FileURL.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unordered_set>

namespace sorvik {

namespace {

// These entries are compared with words that have already been lower-cased, so a new one must be
// lower-case letters without digits or spaces to match anything. The array size has to be changed
// along with the list: too small does not compile, too large leaves empty entries.
constexpr std::array<std::string_view, 22> noiseWordList{
    "installer", "install", "setup",   "mac",    "macos",   "osx",    "darwin", "universal",
    "intel",     "apple",   "silicon", "latest", "release", "stable", "beta",   "dmg",
    "pkg",       "for",     "the",     "app",    "update",  "full",
};

// Built on the first call; a function-local static is initialised once even when several threads
// arrive together. The views point at string literals, which live as long as the program.
const std::unordered_set<std::string_view>& noiseWords() {
    static const std::unordered_set<std::string_view> built(noiseWordList.begin(), noiseWordList.end());
    return built;
}

// The size test keeps the root intact: "/" stays "/", while "/a/b//" becomes "/a/b".
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

// The name of the folder that holds the path: "/" for the root and its children, empty for a bare
// name.
std::string_view folderName(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    const auto parent = path.substr(0, slash);
    // When the parent holds no slash, rfind gives npos and npos + 1 wraps to 0, so the whole
    // parent is returned: "a/b" gives "a". For "/a/b/" the slash is cut first, the parent is "/a"
    // and the result is again "a".
    return parent.substr(parent.rfind('/') + 1);
}

// The search resumes behind the inserted value, so a value that itself contains the placeholder is
// not expanded again and the loop ends. The placeholder must not be empty, since an empty one is
// found at every position.
void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// Code points of valid UTF-8 text; each invalid byte counts as one that is not a letter.
template <class Visit> void forEachCodePoint(std::string_view text, Visit visit) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        const auto start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past what it read and sets c to a negative value for malformed bytes.
        // The start is kept beforehand so that the visitor also gets the bytes behind the code
        // point.
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, c);
        visit(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
}

// Runs of letters; everything else separates words. Each word with its length in code points.
std::vector<std::pair<std::string, std::size_t>> words(std::string_view text) {
    // The length is counted apart from the string because size() would give bytes, and the length
    // limits applied to installer names are meant in letters. Digits end a word too:
    // "paint2go-3.1" gives "paint" and "go".
    std::vector<std::pair<std::string, std::size_t>> found;
    bool inWord = false;
    forEachCodePoint(text, [&](UChar32 c, std::string_view bytes) {
        if (c >= 0 && u_isalpha(c)) {
            if (!inWord)
                found.emplace_back();
            found.back().first += bytes;
            ++found.back().second;
            inWord = true;
        } else {
            inWord = false;
        }
    });
    return found;
}

std::string_view withoutExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    // A dot in first place belongs to a hidden file's name, so ".profile" stays whole, and just
    // the last extension goes: "tool-1.2.dmg" becomes "tool-1.2".
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

// Two kinds of path are at work here. The component kind counts along the item's own path, while
// the kinds based on a name use originPath, so that an item inside a matched folder gets the
// origin of that folder.
std::optional<std::string> ClassificationEngine::resolveOrigin(const ClassificationRule& rule,
                                                               const ClassificationContext& context,
                                                               std::string_view originPath,
                                                               const ApplicationInventory* inventory) {
    const auto& hint = rule.origin();
    switch (hint.kind()) {
    case OriginHint::Kind::none:
        return std::nullopt;
    case OriginHint::Kind::fixed:
        return hint.text();
    case OriginHint::Kind::componentAfterAnchor: {
        std::vector<std::string_view> components;
        const auto path = PathUtilities::normalize(context.location.path);
        // The pieces collected below are views into path, so path has to outlive components. Empty
        // pieces are skipped, which leaves the leading slash without an entry of its own.
        std::string_view rest = path;
        while (!rest.empty()) {
            const auto slash = rest.find('/');
            if (const auto piece = rest.substr(0, slash); !piece.empty())
                components.push_back(piece);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        const auto& patterns = rule.match().paths;
        const bool homeAnchored =
            std::any_of(patterns.begin(), patterns.end(), [](const PathPattern& pattern) {
                return pattern.anchor() == PathPattern::Anchor::home;
            });
        // A hint of a home-anchored rule counts from the home folder, so the home's own components
        // are added. With the home /home/ana (2 components) and hint component 1, the index is 3,
        // which in /home/ana/.cache/tool/data is "tool". One home pattern among the rule's paths
        // is enough to count this way.
        const std::int64_t offset = homeAnchored ? context.location.homeComponentCount.value_or(0) : 0;
        const auto position = hint.component() + offset;
        // A path shorter than the hint expects, such as the anchor folder itself, has no origin
        // rather than a wrong one.
        if (position < 0 || position >= static_cast<std::int64_t>(components.size()))
            return std::nullopt;
        return KnownOrigins::applicationName(components[static_cast<std::size_t>(position)], inventory);
    }
    case OriginHint::Kind::nodeName: {
        auto name = FileURL::lastPathComponent(originPath);
        if (name.ends_with(".app"))
            name.resize(name.size() - 4);
        return KnownOrigins::applicationName(name, inventory);
    }
    case OriginHint::Kind::parentName:
        // For a bare name this is an empty string and not nullopt, so callers see an origin that
        // is present but empty.
        return std::string(folderName(originPath));
    case OriginHint::Kind::nodeNameWithoutHashSuffix:
        return nameWithoutHashSuffix(FileURL::lastPathComponent(originPath));
    }
    // Reached for a kind that the switch does not handle; such a rule gets no origin.
    return std::nullopt;
}

std::string ClassificationEngine::fillExplanation(std::string_view explanationTemplate,
                                                  std::string_view originPath,
                                                  const std::optional<std::string>& origin) {
    const auto name = FileURL::lastPathComponent(originPath);
    std::string text(explanationTemplate);
    replaceAll(text, "{name}", name);
    // Without an origin the item's own name stands in, so a sentence built around the origin still
    // reads whole.
    replaceAll(text, "{origin}", origin ? std::string_view(*origin) : name);
    replaceAll(text, "{parent}", folderName(originPath));
    return text;
}

// Looks at the part behind the last dash alone. "notes-abcdefghijklmnopqrst" has 20 lower-case
// letters there and becomes "notes"; with 19 letters, or with one digit among them, the name is
// returned unchanged.
std::string ClassificationEngine::nameWithoutHashSuffix(std::string_view name) {
    const auto dash = name.rfind('-');
    if (dash == std::string_view::npos)
        return std::string(name);
    const auto suffix = text::canonical(name.substr(dash + 1));
    std::size_t letters = 0;
    bool allLowercaseLetters = true;
    forEachCodePoint(suffix, [&](UChar32 c, std::string_view) {
        allLowercaseLetters = allLowercaseLetters && c >= 0 && u_isalpha(c) && u_islower(c);
        ++letters;
    });
    // An empty suffix, as in "notes-", leaves the flag true, and the length test is what rejects
    // it. The result is cut from the name as given; the canonical form serves the test alone.
    return std::string(allLowercaseLetters && letters >= 20 ? name.substr(0, dash) : name);
}

// Tries the most specific match first: the first two telling words joined, then the first word,
// then the first word as a prefix. "Paint Studio Setup 2.1.dmg" leaves "paint" and "studio", which
// join to "paintstudio" and find the installed name "paint studio".
std::optional<std::string>
ClassificationEngine::installedApplicationMatchingInstaller(std::string_view fileName,
                                                            const std::set<std::string>& installedNames) {
    if (installedNames.empty())
        return std::nullopt;
    std::vector<std::pair<std::string, std::size_t>> kept;
    // Single letters are dropped because they are mostly remains of versions and architectures,
    // such as the "v" of "v2" or the "x" of "x64".
    for (auto& word : words(text::lowercased(withoutExtension(fileName))))
        if (word.second >= 2 && !noiseWords().contains(word.first))
            kept.push_back(std::move(word));
    // The first word carries the match, and one of fewer than three letters would fit by chance.
    if (kept.empty() || kept.front().second < 3)
        return std::nullopt;

    // Two installed names that differ only in spaces share a key; the first in order stays.
    std::map<std::string, std::string> byKey;
    for (const auto& installed : installedNames) {
        auto key = text::lowercased(installed);
        // Removing the spaces lets a name of two words equal the joined candidate, which has none.
        std::erase(key, ' ');
        byKey.emplace(std::move(key), installed);
    }
    const auto& first = kept.front().first;
    const auto candidate = kept.size() > 1 ? first + kept[1].first : first;
    if (const auto found = byKey.find(candidate); found != byKey.end())
        return found->second;
    if (const auto found = byKey.find(first); found != byKey.end())
        return found->second;
    // A prefix match is looser, so it needs at least four letters; a word of three must equal a
    // whole key. The map is sorted, so among several keys with the prefix the alphabetically first
    // decides.
    if (kept.front().second > 3)
        for (const auto& [key, installed] : byKey)
            if (key.starts_with(first))
                return installed;
    return std::nullopt;
}

// The texts here name macOS places. Code that has a verdict and a path goes through
// protectionEvidence, which swaps in other words for a Linux home and falls back to these.
std::string ClassificationEngine::protectionEvidenceText(ProtectionReason reason) {
    switch (reason) {
    case ProtectionReason::systemLocation:
        return L10n::string("evidence.protection.system", "Inside a protected macOS system location.");
    case ProtectionReason::volumeRoot:
        return L10n::string("evidence.protection.volume", "The top level of a disk.");
    case ProtectionReason::homeDirectory:
        return L10n::string("evidence.protection.home", "Your home folder itself.");
    case ProtectionReason::structuralFolder:
        return L10n::string("evidence.protection.structural",
                            "A standard folder macOS and apps expect to exist.");
    case ProtectionReason::keychain:
        return L10n::string("evidence.protection.keychain", "Inside ~/Library/Keychains.");
    case ProtectionReason::credentials:
        return L10n::string("evidence.protection.credentials",
                            "Named or located like credentials or private keys.");
    case ProtectionReason::systemApplication:
        return L10n::string("evidence.protection.systemApp", "An application that ships with macOS.");
    case ProtectionReason::otherUsers:
        return L10n::string("evidence.protection.otherUsers", "Inside another user's home folder.");
    case ProtectionReason::applicationSettings:
        return L10n::string("evidence.protection.settings", "Inside ~/Library/Preferences.");
    case ProtectionReason::cloudSynced:
        return L10n::string("evidence.protection.cloud", "Inside a cloud-synced folder.");
    case ProtectionReason::personalAppData:
        return L10n::string(
            "evidence.protection.personal",
            "Inside a folder managed by a personal-data app (Mail, Messages, Photos, Safari…).");
    }
    // A reason that the switch does not handle gives an empty text.
    return {};
}

std::string ClassificationEngine::protectionEvidence(const ProtectionVerdict& verdict,
                                                     std::string_view path) const {
    // The path is consulted for this reason alone, because a structural folder gets the Linux
    // wording folder by folder, whereas the system wording below depends on the policy as a whole.
    if (verdict.reason == ProtectionReason::structuralFolder && policy_.isLinuxHomeFolder(path))
        return L10n::string("evidence.protection.structural.linux",
                            "A standard folder of a Linux home that the desktop and apps expect to exist.");
    // The system roots of a policy that judges a Linux home are this system's, whose name they need not say.
    if (verdict.reason == ProtectionReason::systemLocation && policy_.judgesLinuxHome())
        return L10n::string("evidence.protection.system.linux", "Inside a protected system location.");
    return protectionEvidenceText(verdict.reason);
}

std::string ClassificationEngine::formattedByteCount(std::int64_t bytes) {
    return ByteFormatting::format(bytes);
}

} // namespace sorvik
