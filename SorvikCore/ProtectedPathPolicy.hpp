// The fixed judgement of which locations are never offered for removal (floor protected) or only
// as high risk (floor highRisk), whatever any rule or knowledge says. Purely lexical and
// case-insensitive: it reads the path text, never the file system. An immutable value; evaluation
// may run on any number of threads at once.
//
// A policy given Linux's system roots judges a Linux home as well: the structural folders of the
// freedesktop layout and the user's folders that user-dirs.dirs names (read once, when the policy
// is made), the credential stores of the desktop, its browsers and developer tools, also inside
// Flatpak and snap sandboxes, and the other users' homes below /home. Docker's build cache is no
// part of Docker's credential folder.
#pragma once

#include "SorvikCore/ProtectionVerdict.hpp"
#include "SorvikCore/UserDirectories.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class ProtectedPathPolicy {
public:
    // The built-in system roots, "/System" to "/.PKInstallSandboxManager-SystemSoftware".
    static const std::vector<std::string>& defaultSystemRoots();
    // The running Linux system's own roots, which the live application adds to the built-in ones.
    static const std::vector<std::string>& linuxSystemRoots();
    // defaultSystemRoots followed by linuxSystemRoots: what the live application passes.
    static const std::vector<std::string>& liveSystemRoots();

    // The home folder is normalised; the roots are lower-cased, in order, not normalised. A policy
    // that judges a Linux home takes the given user folders, or without them reads the home's.
    explicit ProtectedPathPolicy(
        std::string_view homePath, const std::vector<std::string>& systemRoots = defaultSystemRoots(),
        std::optional<std::vector<UserDirectories::Folder>> userFolders = std::nullopt);

    const std::string& homePath() const { return homePath_; }
    const std::string& lowerHome() const { return lowerHome_; }
    const std::vector<std::string>& systemRoots() const { return systemRoots_; }
    // The systemRoots hold every one of linuxSystemRoots.
    bool judgesLinuxHome() const { return linuxHome_; }

    std::optional<ProtectionVerdict> evaluate(std::string_view path) const;
    // The verdict of evaluate without its explanation sentence, for the scanner's per-entry work:
    // allocates nothing for an ASCII path that is already normalised and fits a path buffer.
    std::optional<ProtectionVerdict> judge(std::string_view path) const;
    // judge for a path that PathUtilities::normalize would give back unchanged.
    std::optional<ProtectionVerdict> judgeNormalized(std::string_view normalizedPath) const;

    // What judging the entries of one folder needs of the folder, worked out once for all of them.
    struct Children {
        // Every child's verdict follows from its own name: the folder lies inside the home, is ASCII,
        // and is neither at, below nor above any folder that the policy names there.
        bool byNameAlone = false;
    };
    Children children(std::string_view normalizedFolder) const;
    // judgeNormalized of a path directly inside the folder `folder` describes; a scan judges every
    // entry, and most need their name alone.
    std::optional<ProtectionVerdict> judgeChild(const Children& folder,
                                                std::string_view normalizedPath) const;
    // One of the structural folders of a Linux home or a user folder of one, for a policy that judges
    // a Linux home; their verdicts speak of them in the words of that home.
    bool isLinuxHomeFolder(std::string_view path) const;
    // A verdict with floor protected; false for none and for a highRisk floor.
    bool isProtected(std::string_view path) const;

    // A name that makes the folder holding it sensitive: one of the credential file names or a name
    // whose extension is a credential extension, as on every platform; the password stores and
    // secret files of Linux programs, which a policy judging a Linux home protects; and the stores of
    // cookies, form data, wallets and keyrings, which stay unprotected themselves.
    static bool isCredentialFileName(std::string_view name);
    // The same of a name already lower-cased.
    static bool isLowercasedCredentialFileName(std::string_view lower);

    bool operator==(const ProtectedPathPolicy&) const = default;

private:
    // Both take the normalised path lower-cased.
    std::optional<ProtectionVerdict> judgeLowered(std::string_view lower) const;
    std::optional<ProtectionVerdict> evaluateInHome(std::string_view relative) const;
    std::optional<ProtectionVerdict> judgeListedFolder(std::string_view relative) const;
    // Both take the path relative to the home folder, lower-cased.
    std::optional<ProtectionVerdict> judgeLinuxHome(std::string_view relative) const;
    std::optional<FileCategory> linuxStructuralFolder(std::string_view relative) const;
    // Both take a folder's path relative to the home folder, lower-cased.
    bool touchesListedFolder(std::string_view relative) const;
    bool touchesLinuxFolder(std::string_view relative) const;
    // The explanation of a verdict on the normalised path.
    std::string explanation(const ProtectionVerdict& verdict, std::string_view normalizedPath) const;

    std::string homePath_;
    std::string lowerHome_;
    std::vector<std::string> systemRoots_;
    bool linuxHome_ = false;
    // The user's folders relative to the home, lower-cased, with the category of their verdicts.
    std::vector<std::pair<std::string, FileCategory>> userFolders_;
};

} // namespace sorvik
