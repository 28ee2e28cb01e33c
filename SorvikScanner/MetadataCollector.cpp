/*
 * Gathers facts about one path from system calls, the account databases, the mount table and
 * extended attributes. volumeInfo depends on statvfs and deepMetadata on lstat; once that first
 * call succeeds, a fact that cannot be read leaves the others intact. Both find the volume by
 * matching a resolved path against the mount points, but volumeInfo resolves the whole path, while
 * deepMetadata resolves only the item's folder.
 */
#include "SorvikScanner/MetadataCollector.hpp"

#include "SorvikCore/FileURL.hpp"
#include "SorvikCore/MountTable.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanScopeKind.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikScanner/ExtendedAttributes.hpp"
#include "SorvikScanner/PackageDetector.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sorvik {

namespace {

// Account databases may answer from the network; their entries are not limited in size, so the
// buffer grows until the entry fits, up to a bound that no sane entry reaches.
constexpr std::size_t accountBufferLimit = 1 << 20;

// Serves users and groups alike, since getpwuid_r and getgrgid_r take their arguments in the same
// form and nameField selects the name. The entry's strings lie inside buffer, so the name has to
// be turned into a string of its own before buffer is destroyed.
template <class Entry, class Id, class Lookup>
std::string accountName(Id id, Lookup lookup, char* Entry::*nameField) {
    std::string buffer(1024, '\0');
    while (buffer.size() <= accountBufferLimit) {
        Entry entry{};
        Entry* found = nullptr;
        const int failure = lookup(id, &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small. Sizes run 1024, 2048 and so on up to 1048576,
        // which is still tried; the next doubling ends the loop and the number is returned
        // instead.
        if (failure == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A lookup can succeed and still find no entry, leaving found null. That case, an empty
        // name and other failures all fall back to the number, such as "1000".
        if (failure == 0 && found && found->*nameField && *(found->*nameField))
            return text::displayable(found->*nameField);
        break;
    }
    return std::to_string(id);
}

std::string ownerName(uid_t uid) {
    return accountName<passwd>(uid, ::getpwuid_r, &passwd::pw_name);
}

std::string groupName(gid_t gid) {
    return accountName<group>(gid, ::getgrgid_r, &group::gr_name);
}

// Mode 0644 gives "rw-r--r--". The order of the table is the order of the letters; the
// set-user-ID, set-group-ID and sticky bits are not shown.
std::string permissionsText(mode_t mode) {
    static constexpr std::array<std::pair<mode_t, char>, 9> bits{{
        {S_IRUSR, 'r'},
        {S_IWUSR, 'w'},
        {S_IXUSR, 'x'},
        {S_IRGRP, 'r'},
        {S_IWGRP, 'w'},
        {S_IXGRP, 'x'},
        {S_IROTH, 'r'},
        {S_IWOTH, 'w'},
        {S_IXOTH, 'x'},
    }};
    std::string text;
    for (const auto& [bit, letter] : bits)
        text.push_back((mode & bit) ? letter : '-');
    return text;
}

std::string errorText(int number) {
    // Inspectors run on background threads: the reentrant form of strerror.
    char buffer[256];
    // The returned pointer is used rather than buffer, since the text may lie in static storage.
    return ::strerror_r(number, buffer, sizeof buffer);
}

// Far beyond any target the kernel accepts.
constexpr std::size_t linkLimit = 1 << 20;

// The link's target exactly as stored; the buffer grows until the whole target fits.
std::optional<std::string> linkDestination(const std::string& path, std::int64_t statedSize) {
    // The stated size is only a hint, because some file systems report 0 for links. The floor of
    // 255 plus one spare byte gives at least 256.
    std::string buffer(static_cast<std::size_t>(std::max<std::int64_t>(statedSize, 255)) + 1, '\0');
    while (buffer.size() <= linkLimit) {
        const auto length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        // readlink cuts a long target without an error and adds no terminator, so only a length
        // below the buffer size proves the target complete. 256 bytes in a buffer of 256 lead to
        // another try with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::nullopt;
}

// Every component must exist for canonical to succeed. The error_code overload reports a missing
// or unreadable one as a value, which becomes none, instead of throwing.
std::optional<std::string> realPath(const std::string& path) {
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    if (error)
        return std::nullopt;
    return resolved.string();
}

// The item's own path with its folder's links resolved: a link is placed where it lies, not where
// it points.
std::optional<std::string> placedPath(const std::string& path) {
    const auto normalized = PathUtilities::normalize(path);
    const auto slash = normalized.rfind('/');
    if (normalized == "/" || slash == std::string::npos)
        return realPath(normalized);
    // For "/link" the slash is at 0 and the substring would be empty, so the folder is given as
    // "/". For "/home/a/link" only "/home/a" is resolved, and "link" is put back unresolved.
    const auto folder = realPath(slash == 0 ? "/" : normalized.substr(0, slash));
    if (!folder)
        return std::nullopt;
    return PathUtilities::appendingComponent(PathUtilities::lastComponent(normalized), *folder);
}

// Mount points are compared byte for byte: Linux names differ by letter case.
bool liesOn(std::string_view resolved, std::string_view mountPoint) {
    // The root needs its own test: its point already ends in the slash that the boundary check
    // below looks for, so "/home" would fail there.
    if (mountPoint == "/")
        return resolved.starts_with('/');
    // The character after the prefix must be a slash, or the path must end there: "/mnt/data"
    // holds "/mnt/data/x" but not "/mnt/database".
    return resolved.starts_with(mountPoint) &&
           (resolved.size() == mountPoint.size() || resolved[mountPoint.size()] == '/');
}

// The mount whose point is the longest prefix of the resolved path; of equal ones the last
// mounted, which hides the others.
std::optional<MountEntry> mountHolding(const MountTable& table, std::string_view resolved) {
    const MountEntry* best = nullptr;
    for (const auto& entry : table.entries())
        if (liesOn(resolved, entry.mountPoint) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    return best ? std::optional(*best) : std::nullopt;
}

std::string volumeName(const MountEntry& mount) {
    // A label that is missing, empty or not valid UTF-8 is passed over, and the name then comes
    // from the mount point.
    if (const auto label = MountTable::label(mount); label && !label->empty() && text::isValidUtf8(*label))
        return *label;
    // The root's name is the startup disk's, as scopes show it.
    if (mount.mountPoint == "/")
        return startupDiskName();
    return text::displayable(PathUtilities::lastComponent(mount.mountPoint));
}

// Divides before multiplying, since the unsigned product could wrap unnoticed: with blocks of 4096
// bytes, more than 2251799813685247 of them give none. The zero test keeps the division defined,
// and a zero size yields 0.
std::optional<std::int64_t> byteCount(std::uint64_t blocks, std::uint64_t blockSize) {
    if (blockSize != 0 &&
        blocks > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / blockSize)
        return std::nullopt;
    return static_cast<std::int64_t>(blocks * blockSize);
}

// Only valid, non-empty text is a source: the list is shown and matched as text.
void appendSource(std::vector<std::string>& sources, const std::string& path,
                  const std::vector<std::string>& names, const char* attribute) {
    if (std::find(names.begin(), names.end(), attribute) == names.end())
        return;
    if (auto value = ExtendedAttributes::value(path, attribute); value && text::isValidUtf8(*value))
        sources.push_back(std::move(*value));
}

} // namespace

std::optional<VolumeInfo> MetadataCollector::volumeInfo(const std::string& path) const {
    struct statvfs figures {};
    if (::statvfs(path.c_str(), &figures) != 0)
        return std::nullopt;
    // statvfs follows links and so does realPath, so the figures and the mount describe the same
    // place. If resolving or matching fails, the figures are still returned, with a name taken
    // from the path and "/" as mount point.
    const auto resolved = realPath(path);
    const auto mount = resolved ? mountHolding(MountTable::current(), *resolved) : std::nullopt;
    // The block counts are in units of f_frsize; f_bsize stands in only when that is zero.
    const std::uint64_t blockSize = figures.f_frsize != 0 ? figures.f_frsize : figures.f_bsize;

    VolumeInfo volume;
    volume.name = mount ? volumeName(*mount) : text::displayable(FileURL::lastPathComponent(path));
    volume.mountPath = mount ? mount->mountPoint : "/";
    volume.totalCapacity = byteCount(figures.f_blocks, blockSize);
    // f_bavail leaves out blocks reserved for privileged users and f_bfree includes them, so the
    // available figure can be the smaller one.
    volume.availableCapacity = byteCount(figures.f_bavail, blockSize);
    volume.freeCapacity = byteCount(figures.f_bfree, blockSize);
    if (mount)
        volume.fileSystemName = text::displayable(mount->fileSystemType);
    return volume;
}

DeepMetadata MetadataCollector::deepMetadata(const std::string& path) const {
    DeepMetadata metadata;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // errno is read right after lstat, before another call can overwrite it.
        metadata.errors.push_back(errorText(errno));
        return metadata;
    }
    const auto normalized = PathUtilities::normalize(path);
    const auto name = PathUtilities::lastComponent(normalized);
    metadata.ownerName = ownerName(status.st_uid);
    metadata.groupName = groupName(status.st_gid);
    metadata.permissions = permissionsText(status.st_mode);
    metadata.linkCount = static_cast<std::int64_t>(status.st_nlink);
    metadata.fileIdentifier = static_cast<std::uint64_t>(status.st_ino);
    metadata.isHidden = name.starts_with('.');
    metadata.isSymbolicLink = S_ISLNK(status.st_mode);
    // The status comes from lstat, so neither a plain file nor a link to a folder counts as a
    // package, whatever its extension.
    metadata.isPackage = S_ISDIR(status.st_mode) && PackageDetector::isPackage(name);
    if (metadata.isSymbolicLink)
        metadata.symbolicLinkDestination = linkDestination(path, status.st_size);

    if (const auto placed = placedPath(path))
        if (const auto mount = mountHolding(MountTable::current(), *placed)) {
            metadata.volumeName = volumeName(*mount);
            metadata.volumeIdentifier = MountTable::label(*mount, "/dev/disk/by-uuid");
        }

    // The raw names are kept for the lookups below; the displayable copies may differ from the
    // stored bytes and serve only for showing.
    const auto attributes = ExtendedAttributes::names(path);
    for (const auto& attribute : attributes)
        metadata.extendedAttributeNames.push_back(text::displayable(attribute));
    appendSource(metadata.downloadSources, path, attributes, originAttribute);
    appendSource(metadata.downloadSources, path, attributes, referrerAttribute);
    return metadata;
}

} // namespace sorvik
