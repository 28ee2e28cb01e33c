// Checks a pack file the user chose and copies it into place as the installed pack, or removes the
// installed pack again. The application creates one only when it trusts at least one key.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class KnowledgePackInstaller {
public:
    static constexpr std::string_view installedFileName = "installed-pack.svknowledge";
    static constexpr std::string_view fileExtension = "svknowledge";

    // `directory` holds the installed pack; the application's is defaultDirectory().
    KnowledgePackInstaller(std::string directory, KnowledgeTrustPolicy trust);

    // The folder "Knowledge" in the data folder, next to the database.
    static std::string defaultDirectory();

    const std::string& directory() const { return directory_; }
    const KnowledgeTrustPolicy& trust() const { return trust_; }
    std::string installedPackPath() const;
    bool hasInstalledPack() const;

    // Reads the chosen file once, verifies those bytes, refuses a pack whose version is not above
    // `versionInUse` (`notNewer`), then writes the same bytes through a synced temporary file in the
    // directory renamed over the installed pack. Verification errors pass unchanged; failures of
    // the folder or the write are `unreadable`. Nothing is written unless the pack is accepted.
    KnowledgePackDescriptor install(const std::string& path, std::int64_t versionInUse,
                                    const std::optional<std::string>& applicationVersion, Date now) const;

    // Removes the installed pack when there is one. Throws std::system_error when removing fails.
    void removeInstalledPack() const;

private:
    std::string directory_;
    KnowledgeTrustPolicy trust_;
};

} // namespace sorvik
