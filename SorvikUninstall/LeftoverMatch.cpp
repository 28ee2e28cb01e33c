/*
 * Words the reason why a leftover was tied to the application, to suit the place where it was
 * found. The path decides first: outside the macOS places a Linux wording is tried, and where
 * there is none the general wording serves for both.
 */
#include "SorvikUninstall/LeftoverMatch.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

// Judges by the text of the path alone, without touching the disk. "/home/u/Library/Caches/x"
// counts as a macOS place, "/home/u/.cache/x" does not.
bool isMacPlace(std::string_view path) {
    return path.ends_with(".app") || path.find("/Library/") != std::string_view::npos;
}

std::string linuxExplanation(LeftoverMatch match) {
    switch (match) {
    case LeftoverMatch::applicationBundle:
        return L10n::string("match.bundle.linux", "This is the application's desktop entry itself.");
    case LeftoverMatch::bundleIdentifier:
        return L10n::string("match.identifier.linux",
                            "The folder is named exactly like the application's id, the name of its "
                            "desktop entry.");
    case LeftoverMatch::bundleIdentifierFile:
        return L10n::string("match.identifierFile.linux",
                            "The file is named after the application's id, the name of its desktop entry.");
    case LeftoverMatch::groupIdentifier:
    case LeftoverMatch::applicationName:
        break;
    }
    // An empty string tells the caller that this match has no wording of its own for Linux, as
    // with group and name matches.
    return {};
}

} // namespace

std::string explanation(LeftoverMatch match, std::string_view path) {
    if (!isMacPlace(path))
        if (auto text = linuxExplanation(match); !text.empty())
            return text;
    switch (match) {
    case LeftoverMatch::applicationBundle:
        return L10n::string("match.bundle", "This is the application bundle itself.");
    case LeftoverMatch::bundleIdentifier:
        return L10n::string("match.identifier",
                            "The folder is named exactly like the app's bundle identifier.");
    case LeftoverMatch::bundleIdentifierFile:
        return L10n::string("match.identifierFile", "The file is named after the app's bundle identifier.");
    case LeftoverMatch::groupIdentifier:
        return L10n::string("match.group", "The shared container carries the app's bundle identifier.");
    case LeftoverMatch::applicationName:
        return L10n::string("match.name",
                            "The folder is named exactly like the app. Another program could have "
                            "created it, so check before removing.");
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}

} // namespace sorvik
