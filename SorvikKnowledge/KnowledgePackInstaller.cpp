/*
 * Installs a pack by reading, verifying, comparing versions and only then writing, so a refused
 * file leaves the installed pack as it was. The installed state is just one file at a fixed name
 * in the directory, with no separate record, and looking it up, replacing it and removing it all
 * go through installedPackPath().
 */
#include "SorvikKnowledge/KnowledgePackInstaller.hpp"

#include "SorvikCore/StoredFile.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sorvik {

KnowledgePackInstaller::KnowledgePackInstaller(std::string directory, KnowledgeTrustPolicy trust)
    : directory_(std::move(directory)), trust_(std::move(trust)) {}

std::string KnowledgePackInstaller::defaultDirectory() {
    return StoredFile::dataFolderPath() + "/Knowledge";
}

std::string KnowledgePackInstaller::installedPackPath() const {
    return directory_ + "/" + std::string(installedFileName);
}

// Looks at the directory entry itself without following a symbolic link, and does not open the
// file. A path that cannot be examined counts as no pack.
bool KnowledgePackInstaller::hasInstalledPack() const {
    struct stat info {};
    return ::lstat(installedPackPath().c_str(), &info) == 0;
}

KnowledgePackDescriptor KnowledgePackInstaller::install(const std::string& path, std::int64_t versionInUse,
                                                        const std::optional<std::string>& applicationVersion,
                                                        Date now) const {
    // The bytes checked are the bytes installed: the file is not read a second time.
    const auto bytes = KnowledgeLoader::readPackFile(path);
    const auto pack = KnowledgeLoader::verifyPackData(bytes, trust_, applicationVersion, now);
    // An equal version is refused too: with 4 in use, 4 is turned down and 5 passes.
    if (versionInUse >= pack.version)
        throw KnowledgePackError::notNewer(versionInUse, pack.version);
    try {
        // The folder has to exist before the temporary file can be created in it.
        StoredFile::preparePrivateFolder(directory_);
        StoredFile::writeAtomically(installedPackPath(), bytes);
    } catch (const std::system_error& error) {
        throw KnowledgePackError::unreadable(error.what());
    }
    return KnowledgePackDescriptor(pack, KnowledgePackOrigin::installed);
}

void KnowledgePackInstaller::removeInstalledPack() const {
    // A file that is already gone counts as removed, so calling this twice is harmless.
    if (::unlink(installedPackPath().c_str()) != 0 && errno != ENOENT)
        throw std::system_error(errno, std::generic_category(), "remove installed knowledge pack");
}

} // namespace sorvik
