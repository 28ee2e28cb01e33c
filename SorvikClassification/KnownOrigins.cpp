/*
 * Turns an identifier or folder name into a name to show to the user. The fixed table is asked
 * first, so its wording wins over the inventory's. Text that is not in the table and lacks the
 * shape of a bundle identifier comes back unchanged; otherwise the inventory is asked, and failing
 * that a name is cut from the identifier's last piece.
 */
#include "SorvikClassification/KnownOrigins.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace sorvik::KnownOrigins {

namespace {

// Keys must be lower-case, because applicationName lowercases its input before the lookup and
// would never find a key with capitals. The array size must follow the number of rows: too small
// does not compile, and too large leaves empty pairs that would put an empty key in the table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 72> rows{{
    {"com.apple.safari", "Safari"},
    {"com.apple.safaritechnologypreview", "Safari Technology Preview"},
    {"com.apple.dt.xcode", "Xcode"},
    {"com.apple.music", "Music"},
    {"com.apple.tv", "TV"},
    {"com.apple.podcasts", "Podcasts"},
    {"com.apple.mail", "Mail"},
    {"com.apple.appstore", "App Store"},
    {"com.apple.bird", "iCloud Drive"},
    {"cloudkit", "iCloud"},
    {"com.apple.nsurlsessiond", "macOS background downloads"},
    {"com.apple.textunderstandingd", "macOS text analysis"},
    {"com.apple.python", "Python (Apple)"},
    {"com.google.chrome", "Google Chrome"},
    {"google", "Google apps"},
    {"org.mozilla.firefox", "Firefox"},
    {"firefox", "Firefox"},
    {"mozilla", "Firefox"},
    {"com.microsoft.edgemac", "Microsoft Edge"},
    {"microsoft edge", "Microsoft Edge"},
    {"bravesoftware", "Brave"},
    {"com.brave.browser", "Brave"},
    {"com.operasoftware.opera", "Opera"},
    {"company.thebrowser.browser", "Arc"},
    {"com.microsoft.vscode", "Visual Studio Code"},
    {"code", "Visual Studio Code"},
    {"cursor", "Cursor"},
    {"com.tinyspeck.slackmacgap", "Slack"},
    {"slack", "Slack"},
    {"com.hnc.discord", "Discord"},
    {"discord", "Discord"},
    {"us.zoom.xos", "Zoom"},
    {"com.spotify.client", "Spotify"},
    {"spotify", "Spotify"},
    {"com.figma.desktop", "Figma"},
    {"figma", "Figma"},
    {"notion.id", "Notion"},
    {"notion", "Notion"},
    {"com.docker.docker", "Docker Desktop"},
    {"jetbrains", "JetBrains IDEs"},
    {"homebrew", "Homebrew"},
    {"pip", "pip (Python)"},
    {"yarn", "Yarn"},
    {"cocoapods", "CocoaPods"},
    {"org.swift.swiftpm", "Swift Package Manager"},
    {"go-build", "Go"},
    {"ms-playwright", "Playwright"},
    {"cypress", "Cypress"},
    {"electron", "Electron"},
    {"node-gyp", "node-gyp"},
    {"typescript", "TypeScript"},
    {"pnpm", "pnpm"},
    {"deno", "Deno"},
    {"bun", "Bun"},
    {"com.adobe.acc.adobedesktopservice", "Adobe Creative Cloud"},
    {"adobe", "Adobe apps"},
    {"com.openai.chat", "ChatGPT"},
    {"com.anthropic.claudefordesktop", "Claude"},
    {"claude", "Claude"},
    {"com.microsoft.teams2", "Microsoft Teams"},
    {"com.microsoft.teams", "Microsoft Teams"},
    {"whatsapp", "WhatsApp"},
    {"net.whatsapp.whatsapp", "WhatsApp"},
    {"ru.keepcoder.telegram", "Telegram"},
    {"com.valvesoftware.steam", "Steam"},
    {"steam", "Steam"},
    {"com.getdropbox.dropbox", "Dropbox"},
    {"dropbox", "Dropbox"},
    {"com.google.drivefs", "Google Drive"},
    {"com.parallels.desktop.console", "Parallels Desktop"},
    {"com.utmapp.utm", "UTM"},
    {"com.vmware.fusion", "VMware Fusion"},
}};

const std::unordered_map<std::string_view, std::string_view>& table() {
    // Built on the first call and shared afterwards. The views stay valid because they point into
    // string literals.
    static const std::unordered_map<std::string_view, std::string_view> built(rows.begin(), rows.end());
    return built;
}

// The last piece between dots, empty pieces ignored; the whole text when there is none.
std::string_view lastPiece(std::string_view identifier) {
    // Dots at the end are dropped first, so "com.acme.tool." gives "tool" rather than an empty
    // piece. Text made only of dots has no piece and is returned whole.
    const auto end = identifier.find_last_not_of('.');
    if (end == std::string_view::npos)
        return identifier;
    const auto trimmed = identifier.substr(0, end + 1);
    const auto dot = trimmed.rfind('.');
    return dot == std::string_view::npos ? trimmed : trimmed.substr(dot + 1);
}

} // namespace

std::string applicationName(std::string_view identifier, const ApplicationInventory* inventory) {
    const auto& known = table();
    if (const auto found = known.find(text::lowercased(identifier)); found != known.end())
        return std::string(found->second);
    // A plain folder name such as "My_Cache" stops here, so its underscore is kept.
    if (!looksLikeBundleIdentifier(identifier))
        return std::string(identifier);
    // The inventory receives the identifier in its original letter case, not the lowercased form
    // used for the table.
    if (inventory)
        if (auto name = inventory->applicationName(identifier))
            return std::move(*name);
    // With no better source, "com.acme.disk-tool" becomes "disk tool".
    std::string name(lastPiece(identifier));
    std::replace(name.begin(), name.end(), '-', ' ');
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

bool looksLikeBundleIdentifier(std::string_view text) {
    if (text.find(' ') != std::string_view::npos)
        return false;
    // Counts runs of characters between dots, so leading, trailing and doubled dots add nothing:
    // "com.acme.tool" has three pieces and passes, while "com..tool" has two and fails.
    int pieces = 0;
    bool inPiece = false;
    for (const char c : text) {
        if (c == '.') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++pieces;
        }
    }
    return pieces >= 3;
}

} // namespace sorvik::KnownOrigins
