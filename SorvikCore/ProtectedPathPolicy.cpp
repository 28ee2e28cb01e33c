#include "SorvikCore/ProtectedPathPolicy.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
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

// The lists in the lower case in which they are compared; built once.
struct Lists {
    std::vector<std::pair<std::string, FileCategory>> structural;
    std::vector<std::string> personal;

    Lists() {
        for (const auto& [folder, category] : structuralFolders)
            structural.emplace_back(text::lowercased(folder), category);
        for (const auto folder : personalDataFolders)
            personal.push_back(text::lowercased(folder));
    }
};

const Lists& lists() {
    static const Lists built;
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
                                         const std::vector<std::string>& systemRoots)
    : homePath_(PathUtilities::normalize(homePath)), lowerHome_(text::lowercased(homePath_)) {
    systemRoots_.reserve(systemRoots.size());
    for (const auto& root : systemRoots)
        systemRoots_.push_back(text::lowercased(root));
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::evaluate(std::string_view path) const {
    auto found = judge(path);
    if (found)
        found->explanation = defaultExplanation(found->reason);
    return found;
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
    if (lower.starts_with("/volumes/") && lower.find('/', 9) == std::string_view::npos)
        return protectedAs(volumeRoot, systemData);
    for (const auto application : systemApplications)
        if (atOrBelow(lower, application))
            return protectedAs(systemApplication, applications);
    return std::nullopt;
}

std::optional<ProtectionVerdict> ProtectedPathPolicy::evaluateInHome(std::string_view relative) const {
    // Most of a home lies outside every listed folder; its first component tells.
    if (!isOneOf(relative.substr(0, relative.find('/')), listedHomeFolders))
        return std::nullopt;
    if (atOrBelow(relative, keychains))
        return protectedAs(keychain, userData);
    for (const auto folder : credentialFolders)
        if (atOrBelow(relative, folder))
            return protectedAs(credentials, userData);
    const auto& fixed = lists();
    for (const auto& [folder, category] : fixed.structural)
        if (relative == folder)
            return protectedAs(structuralFolder, category);
    for (const auto& folder : fixed.personal)
        if (atOrBelow(relative, folder))
            return verdict(SafetyLevel::highRisk, personalAppData, userData);
    if (atOrBelow(relative, settings))
        return verdict(SafetyLevel::highRisk, applicationSettings, applicationSupport);
    for (const auto folder : cloudSyncedFolders)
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
    const auto lower = lowered.view();
    return isOneOf(lower, credentialNames) || isOneOf(extension(lower), credentialExtensions);
}

} // namespace sorvik
