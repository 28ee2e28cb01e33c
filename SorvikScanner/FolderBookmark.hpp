// A remembered grant of one folder: its path and the identity (device, inode) it had when the user
// chose it, stored as the bytes of its JSON form. It resolves while the path names a folder, and is
// stale when that folder is no longer the one chosen.
#pragma once

#include "SorvikCore/BookmarkStore.hpp"
#include "SorvikScanner/FileSystemIdentity.hpp"

#include <optional>
#include <string>

namespace sorvik {

struct FolderBookmark {
    std::string path;
    FileSystemIdentity identity;

    struct Resolution {
        std::string path;
        bool isStale = false;
    };

    // The bookmark of the folder at the path as it is now (links followed). Throws
    // std::system_error when it is no folder or cannot be looked at, and EILSEQ for a path that is
    // not UTF-8, which the stored form cannot hold.
    static FolderBookmark create(const std::string& path);

    // {"path": …, "device": …, "fileIdentifier": …} as bytes.
    BookmarkData data() const;
    // None for bytes that are not such a form.
    static std::optional<FolderBookmark> decode(const BookmarkData& data);

    // The folder the bookmark names, or none when its path no longer leads to a folder.
    std::optional<Resolution> resolve() const;

    friend bool operator==(const FolderBookmark&, const FolderBookmark&) = default;
};

} // namespace sorvik
