/*
 * Remembers a folder by its path and the device and inode found there, kept as JSON bytes. A
 * bookmark made by create passes through data and decode, and resolve then looks the path up again
 * and compares identities. Failure is an exception in create but an empty result in decode and
 * resolve.
 */
#include "SorvikScanner/FolderBookmark.hpp"

#include "SorvikCore/Text.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace sorvik {

namespace {

// Follows symbolic links, so the identity is the target folder's; `error` is set only on failure.
std::optional<FileSystemIdentity> folderIdentity(const std::string& path, int& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
        return std::nullopt;
    }
    return FileSystemIdentity{static_cast<std::uint64_t>(info.st_dev),
                              static_cast<std::uint64_t>(info.st_ino)};
}

} // namespace

FolderBookmark FolderBookmark::create(const std::string& path) {
    // JSON strings must be UTF-8, so other paths are refused before data has to serialise them.
    if (!text::isValidUtf8(path))
        throw std::system_error(EILSEQ, std::generic_category(), "bookmark path");
    int error = 0;
    const auto identity = folderIdentity(path, error);
    if (!identity)
        throw std::system_error(error, std::generic_category(), "bookmark folder");
    return {path, *identity};
}

BookmarkData FolderBookmark::data() const {
    Json json = identity;
    json["path"] = path;
    const auto text = json.dump();
    return {text.begin(), text.end()};
}

std::optional<FolderBookmark> FolderBookmark::decode(const BookmarkData& data) {
    try {
        const auto json =
            json::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        json::requireObject(json, "FolderBookmark");
        return FolderBookmark{json::required<std::string>(json, "path"), json.get<FileSystemIdentity>()};
    } catch (const DecodingError&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<FolderBookmark::Resolution> FolderBookmark::resolve() const {
    int error = 0;
    const auto current = folderIdentity(path, error);
    if (!current)
        return std::nullopt;
    // A replaced folder still resolves, but flagged: stored (1, 7) and now (1, 9) gives true.
    return Resolution{path, *current != identity};
}

} // namespace sorvik
