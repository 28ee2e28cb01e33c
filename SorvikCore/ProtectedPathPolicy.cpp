#include "SorvikCore/ProtectedPathPolicy.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace sorvik {

namespace {

using enum FileCategory;
using enum ProtectionReason;

constexpr std::array<std::string_view, 22> credentialNames{
    "id_rsa",           "id_dsa",
    "id_ecdsa",         "id_ed25519",
    "id_rsa.pub",       "id_dsa.pub",
    "id_ecdsa.pub",     "id_ed25519.pub",
    ".netrc",           ".pgpass",
    ".pypirc",          ".npmrc",
    ".git-credentials", ".env",
    ".env.local",       ".env.production",
    ".env.development", "credentials",
    "credentials.json", "service-account.json",
    "known_hosts",      "authorized_keys",
};

constexpr std::array<std::string_view, 10> credentialExtensions{
    "pem", "p12", "pfx", "keychain", "keychain-db", "kdbx", "ppk", "jks", "keystore", "mobileprovision",
};

constexpr std::array<std::string_view, 12> credentialFolders{
    ".ssh",    ".gnupg",         ".aws",       ".azure",       ".kube", ".password-store",
    ".docker", ".config/gcloud", ".config/gh", ".terraform.d", ".oci",  ".vault-token",
};

constexpr std::array<std::pair<std::string_view, FileCategory>, 22> structuralFolders{{
    {"Desktop", userData},
    {"Documents", documents},
    {"Downloads", downloads},
    {"Movies", userData},
    {"Music", userData},
    {"Pictures", userData},
    {"Public", userData},
    {"Applications", applications},
    {"Sites", userData},
    {"Library", systemData},
    {"Library/Caches", caches},
    {"Library/Logs", logs},
    {"Library/Application Support", applicationSupport},
    {"Library/Containers", applicationSupport},
    {"Library/Group Containers", applicationSupport},
    {"Library/Preferences", applicationSupport},
    {"Library/Mobile Documents", userData},
    {"Library/CloudStorage", userData},
    {".Trash", trash},
    {".config", applicationSupport},
    {".local", applicationSupport},
    {".cache", caches},
}};

constexpr std::array<std::string_view, 16> personalDataFolders{
    "Library/Mail",
    "Library/Messages",
    "Library/Calendars",
    "Library/Application Support/AddressBook",
    "Library/Photos",
    "Library/Safari",
    "Library/Accounts",
    "Library/Cookies",
    "Library/HomeKit",
    "Library/Application Support/MobileSync",
    "Library/Application Support/CallHistoryDB",
    "Library/Application Support/Knowledge",
    "Library/Passes",
    "Library/Reminders",
    "Library/Notes",
    "Library/Group Containers/group.com.apple.notes",
};

constexpr std::array<std::string_view, 2> cloudSyncedFolders{"library/mobile documents",
                                                             "library/cloudstorage"};
constexpr std::array<std::string_view, 4> structuralOutsideHome{"/users", "/users/shared", "/volumes",
                                                                "/applications"};
constexpr std::array<std::string_view, 2> systemApplications{"/applications/safari.app",
                                                             "/applications/utilities"};
constexpr std::string_view keychains = "library/keychains";
// The first components, lower-cased, of every folder listed above inside the home folder.
constexpr std::array<std::string_view, 24> listedHomeFolders{
    "library", ".ssh",         ".gnupg", ".aws",         ".azure",  ".kube",     ".password-store", ".docker",
    ".config", ".terraform.d", ".oci",   ".vault-token", "desktop", "documents", "downloads",       "movies",
    "music",   "pictures",     "public", "applications", "sites",   ".trash",    ".local",          ".cache",
};
constexpr std::string_view settings = "library/preferences";

// A Linux home, lower-cased. The structural folders of the freedesktop layout and of the sandboxes
// of Flatpak and snap; the folder itself only.
constexpr std::array<std::pair<std::string_view, FileCategory>, 12> linuxStructuralFolders{{
    {".var", applicationSupport},
    {".var/app", applicationSupport},
    {"snap", applicationSupport},
    {".local", applicationSupport},
    {".local/share", applicationSupport},
    {".local/state", applicationSupport},
    {".local/bin", applications},
    {".local/share/trash", trash},
    {".local/share/trash/files", trash},
    {".local/share/trash/info", trash},
    {".config", applicationSupport},
    {".cache", caches},
}};
// The first components of the folders above and of the credential stores below.
constexpr std::array<std::string_view, 8> linuxHomeFolders{".var",   "snap", ".local", ".config",
                                                           ".cache", ".pki", ".kde",   ".kde4"};
// The keyrings of the desktops, the wallets of older KDE desktops and the certificate store of
// browsers; the folder and all below it.
constexpr std::array<std::string_view, 5> linuxCredentialFolders{
    ".local/share/keyrings", ".local/share/kwalletd", ".kde/share/apps/kwallet", ".kde4/share/apps/kwallet",
    ".pki"};
// Inside a Flatpak application's folder, its own data folder stands for ~/.local/share.
constexpr std::array<std::string_view, 2> flatpakCredentialFolders{"data/keyrings", "data/kwalletd"};
// The saved passwords of Firefox, Thunderbird and the Chromium family, wherever a profile lies, and
// the secrets that Cargo, Maven and rclone keep in a file of their own.
constexpr std::array<std::string_view, 12> linuxSecretFiles{
    "logins.json",
    "logins-backup.json",
    "key4.db",
    "key3.db",
    "signons.sqlite",
    "login data",
    "login data-journal",
    "login data for account",
    "login data for account-journal",
    "credentials.toml",
    "settings-security.xml",
    "rclone.conf",
};
// Names that make the folder holding them sensitive without being protected on their own: the
// cookies and form data of browsers, the token file of GitHub's command-line tool (its folder is a
// credential store), and the files of wallets and keyrings (their folders are).
constexpr std::array<std::string_view, 4> sensitiveFiles{"cookies.sqlite", "cookies", "web data",
                                                         "hosts.yml"};
constexpr std::array<std::string_view, 2> sensitiveExtensions{"kwl", "keyring"};
// Docker's build cache lies in its credential folder but holds no credentials.
constexpr std::string_view dockerBuildCache = ".docker/buildx/cache";
constexpr std::string_view otherHomes = "/home";

// The path below the home of a Flatpak application ".var/app/<id>/<rest>" or a snap
// "snap/<name>/<revision>/<rest>": <rest>, else empty.
std::string_view sandboxedHome(std::string_view relative) {
    std::string_view rest;
    int skipped = 0;
    if (relative.starts_with(".var/app/")) {
        rest = relative.substr(9);
        skipped = 1;
    } else if (relative.starts_with("snap/")) {
        rest = relative.substr(5);
        skipped = 2;
    }
    for (; skipped > 0; --skipped) {
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos)
            return {};
        rest.remove_prefix(slash + 1);
    }
    return rest;
}

// The category of the user's folder of that key.
FileCategory userFolderCategory(std::string_view key) {
    if (key == "DOCUMENTS")
        return documents;
    if (key == "DOWNLOAD")
        return downloads;
    return userData;
}

std::string_view firstComponent(std::string_view relative) {
    return relative.substr(0, relative.find('/'));
}

// The folders listed inside the home that share one first component, lower-cased, each list in its
// order. A path can be at or below, or equal to, only folders of its own first component, so a
// path is compared with its group alone.
struct ListedGroup {
    explicit ListedGroup(std::string_view first) : first(first) {}

    std::string_view first;
    bool keychains = false;
    bool settings = false;
    std::vector<std::string_view> credentialFolders;
    std::vector<std::pair<std::string, FileCategory>> structural;
    std::vector<std::string> personal;
    std::vector<std::string_view> cloudSynced;
};

// The groups of every first component in listedHomeFolders; built once.
class ListedGroups {
public:
    ListedGroups() {
        for (const auto first : listedHomeFolders)
            groups_.emplace_back(first);
        at(keychains).keychains = true;
        at(settings).settings = true;
        for (const auto folder : credentialFolders)
            at(folder).credentialFolders.push_back(folder);
        for (const auto& [folder, category] : structuralFolders) {
            auto lower = text::lowercased(folder);
            at(lower).structural.emplace_back(std::move(lower), category);
        }
        for (const auto folder : personalDataFolders) {
            auto lower = text::lowercased(folder);
            at(lower).personal.push_back(std::move(lower));
        }
        for (const auto folder : cloudSyncedFolders)
            at(folder).cloudSynced.push_back(folder);
    }

    // The group of the relative path's first component; none when no listed folder has it.
    const ListedGroup* find(std::string_view relative) const {
        const auto first = firstComponent(relative);
        for (const auto& group : groups_)
            if (group.first == first)
                return &group;
        return nullptr;
    }

private:
    ListedGroup& at(std::string_view folder) {
        const auto first = firstComponent(folder);
        const auto found = std::find_if(groups_.begin(), groups_.end(),
                                        [&](const ListedGroup& group) { return group.first == first; });
        if (found == groups_.end())
            throw std::logic_error("every listed home folder begins with one of listedHomeFolders");
        return *found;
    }

    std::vector<ListedGroup> groups_;
};

const ListedGroups& listedGroups() {
    static const ListedGroups built;
    return built;
}

// At X: equal to it, or below it at a "/". The boundary is tested first: it rules out most folders
// without comparing any text, and this runs for every scanned entry.
bool atOrBelow(std::string_view path, std::string_view folder) {
    return path.size() >= folder.size() && (path.size() == folder.size() || path[folder.size()] == '/') &&
           path.starts_with(folder);
}

// The short fixed lists are scanned: cheaper than hashing the name.
template <std::size_t N> bool isOneOf(std::string_view text, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// A folder that the path of a child of `relative` can lie at or below only when `relative` is
// related to it too: one of the two at or below the other.
bool related(std::string_view relative, std::string_view folder) {
    return atOrBelow(relative, folder) || atOrBelow(folder, relative);
}

// A folder that a child of `relative` can equal only when it lies below `relative`.
bool holds(std::string_view relative, std::string_view folder) {
    return atOrBelow(folder, relative);
}

// A lower-cased name of one of linuxSecretFiles. Each begins with one of six pairs of letters: a
// cheap test first, since this runs for most entries of a home.
bool isLinuxSecretName(std::string_view name) {
    if (name.size() < 7)
        return false;
    const char second = name[1];
    switch (name.front()) {
    case 'c':
        return second == 'r' && isOneOf(name, linuxSecretFiles);
    case 'k':
    case 's':
        return (second == 'e' || second == 'i') && isOneOf(name, linuxSecretFiles);
    case 'l':
        return second == 'o' && isOneOf(name, linuxSecretFiles);
    case 'r':
        return second == 'c' && isOneOf(name, linuxSecretFiles);
    default:
        return false;
    }
}

// The extension as isCredentialFileName reads it, of a lower-cased name.
std::string_view extension(std::string_view name) {
    const auto* dot = static_cast<const char*>(::memrchr(name.data(), '.', name.size()));
    return dot == nullptr || dot == name.data()
               ? std::string_view{}
               : name.substr(static_cast<std::size_t>(dot - name.data()) + 1);
}

// A lower-cased last path component that names credentials: the fixed names, ".env." with any
// suffix but the three that mark a template, or a credential extension.
bool isCredentialName(std::string_view name) {
    if (isOneOf(name, credentialNames))
        return true;
    if (name.starts_with(".env.") && !name.ends_with(".example") && !name.ends_with(".sample") &&
        !name.ends_with(".template"))
        return true;
    return isOneOf(extension(name), credentialExtensions);
}

// The sentence is added by evaluate only: judging runs once per scanned entry.
ProtectionVerdict verdict(SafetyLevel floor, ProtectionReason reason, FileCategory category) {
    return ProtectionVerdict{floor, reason, category, {}};
}

// A text lower-cased into a buffer on the stack when it is ASCII and fits, else on the heap.
class Lowered {
public:
    explicit Lowered(std::string_view text) {
        if (text.size() <= buffer_.size()) {
            unsigned char seen = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                seen |= c;
                const auto offset = static_cast<unsigned char>(c - 'A');
                buffer_[i] = static_cast<char>(offset < 26 ? static_cast<unsigned char>(c | 0x20) : c);
            }
            view_ = std::string_view(buffer_.data(), text.size());
            if (seen < 0x80)
                return;
        }
        heap_ = text::lowercased(text);
        view_ = heap_;
    }
    Lowered(const Lowered&) = delete;
    Lowered& operator=(const Lowered&) = delete;

    std::string_view view() const { return view_; }

private:
    std::array<char, 4096> buffer_;
    std::string heap_;
    std::string_view view_;
};

ProtectionVerdict protectedAs(ProtectionReason reason, FileCategory category) {
    return verdict(SafetyLevel::protected_, reason, category);
}

} // namespace

const std::vector<std::string>& ProtectedPathPolicy::defaultSystemRoots() {
    static const std::vector<std::string> roots{
        "/System",
        "/private",
        "/usr",
        "/bin",
        "/sbin",
        "/var",
        "/etc",
        "/tmp",
        "/cores",
        "/dev",
        "/Library",
        "/opt",
        "/Network",
        "/.vol",
        "/.fseventsd",
        "/.Spotlight-V100",
        "/.DocumentRevisions-V100",
        "/.MobileBackups",
        "/.PKInstallSandboxManager",
        "/.PKInstallSandboxManager-SystemSoftware",
    };
    return roots;
}

const std::vector<std::string>& ProtectedPathPolicy::linuxSystemRoots() {
    static const std::vector<std::string> roots{
        "/boot", "/lib", "/lib32", "/lib64", "/libx32", "/proc",
        "/sys",  "/run", "/srv",   "/snap",  "/root",   "/lost+found",
    };
    return roots;
}

const std::vector<std::string>& ProtectedPathPolicy::liveSystemRoots() {
    static const std::vector<std::string> roots = [] {
        auto all = defaultSystemRoots();
        all.insert(all.end(), linuxSystemRoots().begin(), linuxSystemRoots().end());
        return all;
    }();
    return roots;
}

ProtectedPathPolicy::ProtectedPathPolicy(std::string_view homePath,
                                         const std::vector<std::string>& systemRoots,
                                         std::optional<std::vector<UserDirectories::Folder>> userFolders)
    : homePath_(PathUtilities::normalize(homePath)), lowerHome_(text::lowercased(homePath_)) {
    systemRoots_.reserve(systemRoots.size());
    for (const auto& root : systemRoots)
        systemRoots_.push_back(text::lowercased(root));
    linuxHome_ =
        std::all_of(linuxSystemRoots().begin(), linuxSystemRoots().end(), [&](const std::string& root) {
            return std::find(systemRoots_.begin(), systemRoots_.end(), root) != systemRoots_.end();
        });
    if (!linuxHome_)
        return;
    if (!userFolders)
        userFolders = UserDirectories::read(homePath_);
    for (const auto& folder : *userFolders)
        userFolders_.emplace_back(text::lowercased(folder.path), userFolderCategory(folder.key));
    // Longest first, so that judging can tell from the first alone that a path is too long for any.
    std::stable_sort(userFolders_.begin(), userFolders_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::evaluate(std::string_view path) const {
    const auto normalized = PathUtilities::normalize(path);
    auto found = judgeNormalized(normalized);
    if (found)
        found->explanation = explanation(*found, normalized);
    return found;
}

std::string ProtectedPathPolicy::explanation(const ProtectionVerdict& verdict,
                                             std::string_view normalizedPath) const {
    if (!linuxHome_)
        return defaultExplanation(verdict.reason);
    if (verdict.reason == structuralFolder && isLinuxHomeFolder(normalizedPath))
        return L10n::string(
            "protection.structural.linux",
            "This is a standard folder of your home that your desktop and apps expect to "
            "exist. The folder itself will not be offered for removal; look inside it instead.");
    const Lowered lowered(normalizedPath);
    if (verdict.reason == otherUsers && atOrBelow(lowered.view(), otherHomes))
        return L10n::string("protection.otherUsers.linux",
                            "This belongs to another user account on this computer.");
    if (verdict.reason == structuralFolder && lowered.view() == otherHomes)
        return L10n::string("protection.structural.system.linux",
                            "This is a standard folder that the system and apps expect to exist. The folder "
                            "itself will not be offered for removal; look inside it instead.");
    if (verdict.reason == systemLocation)
        return L10n::string("protection.system.linux",
                            "This item is inside a protected system location and will not be offered for "
                            "deletion.");
    return defaultExplanation(verdict.reason);
}

bool ProtectedPathPolicy::isLinuxHomeFolder(std::string_view path) const {
    if (!linuxHome_)
        return false;
    const Lowered lowered(PathUtilities::isNormalized(path) ? std::string(path)
                                                            : PathUtilities::normalize(path));
    const auto lower = lowered.view();
    return lower.size() > lowerHome_.size() && atOrBelow(lower, lowerHome_) &&
           linuxStructuralFolder(lower.substr(lowerHome_.size() + 1));
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::judge(std::string_view path) const {
    if (PathUtilities::isNormalized(path))
        return judgeNormalized(path);
    return judgeNormalized(PathUtilities::normalize(path));
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::judgeNormalized(std::string_view normalizedPath) const {
    return judgeLowered(Lowered(normalizedPath).view());
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::judgeLowered(std::string_view lower) const {
    if (lower.empty() || lower == "/")
        return protectedAs(volumeRoot, systemData);

    // An empty home would put every absolute path "in the home folder" and skip the system roots.
    const bool inHome = !lowerHome_.empty() && atOrBelow(lower, lowerHome_);
    const auto relative =
        inHome && lower.size() > lowerHome_.size() ? lower.substr(lowerHome_.size() + 1) : std::string_view{};
    if (inHome && lower.size() > lowerHome_.size() && atOrBelow(relative, keychains))
        return protectedAs(keychain, userData);
    if (isCredentialName(PathUtilities::lastComponent(lower)))
        return protectedAs(credentials, userData);
    if (inHome)
        return lower.size() == lowerHome_.size() ? protectedAs(homeDirectory, userData)
                                                 : evaluateInHome(relative);

    for (const auto& root : systemRoots_)
        if (atOrBelow(lower, root))
            return protectedAs(systemLocation, systemData);
    for (const auto folder : structuralOutsideHome)
        if (lower == folder)
            return protectedAs(structuralFolder, systemData);
    if (lower.starts_with("/users/") && !lower.starts_with("/users/shared/"))
        return protectedAs(otherUsers, userData);
    if (linuxHome_ && lower == otherHomes)
        return protectedAs(structuralFolder, systemData);
    if (linuxHome_ && atOrBelow(lower, otherHomes))
        return protectedAs(otherUsers, userData);
    if (lower.starts_with("/volumes/") && lower.find('/', 9) == std::string_view::npos)
        return protectedAs(volumeRoot, systemData);
    for (const auto application : systemApplications)
        if (atOrBelow(lower, application))
            return protectedAs(systemApplication, applications);
    return std::nullopt;
}

ProtectedPathPolicy::Children ProtectedPathPolicy::children(std::string_view normalizedFolder) const {
    // Lower-casing that is not ASCII is left to the judgement of each whole path.
    if (!text::isAscii(normalizedFolder))
        return {};
    const Lowered lowered(normalizedFolder);
    const auto lower = lowered.view();
    // The home's own children are its structural folders; outside the home lie the system's roots
    // and the other homes.
    if (lowerHome_.empty() || lower.size() <= lowerHome_.size() || !atOrBelow(lower, lowerHome_))
        return {};
    const auto relative = lower.substr(lowerHome_.size() + 1);
    return {.byNameAlone = !touchesListedFolder(relative) && !(linuxHome_ && touchesLinuxFolder(relative))};
}

bool ProtectedPathPolicy::touchesListedFolder(std::string_view relative) const {
    if (related(relative, keychains))
        return true;
    const auto* group = listedGroups().find(relative);
    if (!group)
        return false;
    const auto touches = [relative](std::string_view folder) { return related(relative, folder); };
    return (group->settings && touches(settings)) ||
           std::any_of(group->credentialFolders.begin(), group->credentialFolders.end(), touches) ||
           std::any_of(group->structural.begin(), group->structural.end(),
                       [relative](const auto& folder) { return holds(relative, folder.first); }) ||
           std::any_of(group->personal.begin(), group->personal.end(), touches) ||
           std::any_of(group->cloudSynced.begin(), group->cloudSynced.end(), touches);
}

bool ProtectedPathPolicy::touchesLinuxFolder(std::string_view relative) const {
    const auto held = [relative](const auto& folder) { return holds(relative, folder.first); };
    return isOneOf(firstComponent(relative), linuxHomeFolders) ||
           std::any_of(linuxStructuralFolders.begin(), linuxStructuralFolders.end(), held) ||
           std::any_of(userFolders_.begin(), userFolders_.end(), held);
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::judgeChild(const Children& folder,
                                                                 std::string_view normalizedPath) const {
    const auto name = PathUtilities::lastComponent(normalizedPath);
    if (!folder.byNameAlone || !text::isAscii(name))
        return judgeNormalized(normalizedPath);
    // What judgeLowered leaves to the name where the folder touches no listed folder.
    const Lowered lowered(name);
    const auto lower = lowered.view();
    if (isCredentialName(lower) || (linuxHome_ && isLinuxSecretName(lower)))
        return protectedAs(credentials, userData);
    return std::nullopt;
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::evaluateInHome(std::string_view relative) const {
    if (auto found = judgeListedFolder(relative))
        return found;
    return linuxHome_ ? judgeLinuxHome(relative) : std::nullopt;
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::judgeLinuxHome(std::string_view relative) const {
    // Cheap tests first: this runs for most entries of a home, and a user folder is rarely longer
    // than a few letters.
    if (isLinuxSecretName(PathUtilities::lastComponent(relative)))
        return protectedAs(credentials, userData);
    if (isOneOf(firstComponent(relative), linuxHomeFolders)) {
        for (const auto folder : linuxCredentialFolders)
            if (atOrBelow(relative, folder))
                return protectedAs(credentials, userData);
        if (const auto inner = sandboxedHome(relative); !inner.empty()) {
            const auto inside = [inner](std::string_view folder) {
                return atOrBelow(inner, folder) && !atOrBelow(inner, dockerBuildCache);
            };
            if (std::any_of(credentialFolders.begin(), credentialFolders.end(), inside) ||
                std::any_of(linuxCredentialFolders.begin(), linuxCredentialFolders.end(), inside) ||
                (relative.starts_with(".var/") &&
                 std::any_of(flatpakCredentialFolders.begin(), flatpakCredentialFolders.end(), inside)))
                return protectedAs(credentials, userData);
        }
    } else if (userFolders_.empty() || relative.size() > userFolders_.front().first.size()) {
        return std::nullopt;
    }
    if (const auto category = linuxStructuralFolder(relative))
        return protectedAs(structuralFolder, *category);
    return std::nullopt;
}

std::optional<FileCategory> ProtectedPathPolicy::linuxStructuralFolder(std::string_view relative) const {
    for (const auto& [folder, category] : linuxStructuralFolders)
        if (relative == folder)
            return category;
    for (const auto& [folder, category] : userFolders_)
        if (relative == folder)
            return category;
    return std::nullopt;
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::judgeListedFolder(std::string_view relative) const {
    // Most of a home lies outside every listed folder; its first component tells.
    const auto* group = listedGroups().find(relative);
    if (!group)
        return std::nullopt;
    if (group->keychains && atOrBelow(relative, keychains))
        return protectedAs(keychain, userData);
    for (const auto folder : group->credentialFolders)
        if (atOrBelow(relative, folder) && !atOrBelow(relative, dockerBuildCache))
            return protectedAs(credentials, userData);
    for (const auto& [folder, category] : group->structural)
        if (relative == folder)
            return protectedAs(structuralFolder, category);
    for (const auto& folder : group->personal)
        if (atOrBelow(relative, folder))
            return verdict(SafetyLevel::highRisk, personalAppData, userData);
    if (group->settings && atOrBelow(relative, settings))
        return verdict(SafetyLevel::highRisk, applicationSettings, applicationSupport);
    for (const auto folder : group->cloudSynced)
        if (atOrBelow(relative, folder))
            return verdict(SafetyLevel::highRisk, cloudSynced, userData);
    return std::nullopt;
}

bool ProtectedPathPolicy::isProtected(std::string_view path) const {
    const auto found = judge(path);
    return found && found->isProtected();
}

bool ProtectedPathPolicy::isCredentialFileName(std::string_view name) {
    const Lowered lowered(name);
    return isLowercasedCredentialFileName(lowered.view());
}

bool ProtectedPathPolicy::isLowercasedCredentialFileName(std::string_view lower) {
    if (isOneOf(lower, credentialNames) || isLinuxSecretName(lower) || isOneOf(lower, sensitiveFiles))
        return true;
    const auto found = extension(lower);
    return isOneOf(found, credentialExtensions) || isOneOf(found, sensitiveExtensions);
}

} // namespace sorvik
