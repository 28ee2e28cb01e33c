/*
 * Gives each kind of leftover a title and a purpose to show the user. Both functions find the
 * kind's row in one constant table and hand its key, together with the English text, to the
 * localisation lookup on each call. The table is tied to the enumeration purely by position, so
 * the two have to change together.
 */
#include "SorvikUninstall/LeftoverKind.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

struct Texts {
    std::string_view titleKey, titleText, purposeKey, purposeText;
};

// Rows stand in the order of the LeftoverKind enumerators. Inserting or moving an enumerator
// without its row would give the kinds after it another kind's wording.
constexpr Texts texts[] = {
    {"leftover.bundle", "Application", "leftover.bundle.purpose", "The app itself."},
    {"leftover.appSupport", "Application support", "leftover.appSupport.purpose",
     "Data the app keeps between launches: databases, downloaded content, sometimes documents."},
    {"leftover.caches", "Caches", "leftover.caches.purpose",
     "Temporary copies the app rebuilds when they are missing."},
    {"leftover.container", "Sandbox container", "leftover.container.purpose",
     "A sandboxed app's private folder. It can hold settings and documents as well as caches."},
    {"leftover.groupContainer", "Shared container", "leftover.groupContainer.purpose",
     "Data shared between an app and its extensions or helpers."},
    {"leftover.preferences", "Settings", "leftover.preferences.purpose",
     "The app's settings. Removing them resets the app to its defaults."},
    {"leftover.savedState", "Saved window state", "leftover.savedState.purpose",
     "Which windows were open and where. Rebuilt on the next launch."},
    {"leftover.webData", "Web data", "leftover.webData.purpose",
     "Storage used by the web engine inside the app."},
    {"leftover.cookies", "Cookies", "leftover.cookies.purpose",
     "Cookies the app stored. Removing them signs you out of sites the app uses."},
    {"leftover.logs", "Logs", "leftover.logs.purpose",
     "Diagnostic output. Useful only while investigating a problem."},
    {"leftover.scripts", "Application scripts", "leftover.scripts.purpose",
     "Scripts the app is allowed to run from its sandbox."},
    {"leftover.launchAgent", "Background item", "leftover.launchAgent.purpose",
     "An entry that starts part of the app automatically when you log in."},
    {"leftover.autosave", "Autosave information", "leftover.autosave.purpose",
     "Unsaved window contents the app kept for you."},
};

// The enumerator's number is the row index: caches is 2 and so gets the third row,
// "leftover.caches". The index is not checked, so every enumerator needs a row here.
const Texts& of(LeftoverKind kind) {
    return texts[static_cast<std::size_t>(kind)];
}

} // namespace

std::string title(LeftoverKind kind) {
    return L10n::string(of(kind).titleKey, of(kind).titleText);
}

std::string purpose(LeftoverKind kind) {
    return L10n::string(of(kind).purposeKey, of(kind).purposeText);
}

} // namespace sorvik
