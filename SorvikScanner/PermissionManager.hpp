// Which folders Sorvik may read and how it enters them. Inside the sandbox (the environment holds
// APP_SANDBOX_CONTAINER_ID) only folders the user granted are readable: their bookmarks are kept in
// the bookmark store under the folder's normalised path, and the longest grant that contains a
// location covers it. Outside it every location is unrestricted. Holds no state of its own and
// relies on the store's own lock, so any thread may call it.
#pragma once

#include "SorvikCore/BookmarkStore.hpp"
#include "SorvikCore/PermissionState.hpp"
#include "SorvikScanner/FolderAccess.hpp"
#include "SorvikScanner/SecurityScopedAccess.hpp"

#include <memory>
#include <string>

namespace sorvik {

class PermissionManager {
public:
    PermissionManager(std::shared_ptr<BookmarkStore> store, bool isSandboxed, std::string homeDirectory);

    bool isSandboxed() const { return isSandboxed_; }

    FolderAccess folderAccess(const std::string& location) const;

    // Remembers the folder the user chose. Throws PermissionError::bookmarkFailed when it is no
    // folder or its path is not UTF-8; nothing is stored then.
    void storeBookmark(const std::string& folder);
    void removeBookmark(const std::string& key);

    // Enters the folder whose grant covers the location (an inactive handle for the location itself
    // when unrestricted). A stale bookmark is renewed in place. Throws
    // PermissionError::accessNotGranted when no grant covers it, its bookmark is missing, or it no
    // longer resolves, in which case the grant is dropped from the store.
    std::shared_ptr<SecurityScopedAccess> beginAccess(const std::string& location);

    PermissionState currentState();
    // The probe of the home folder, entered through its grant in the sandbox; notDetermined when
    // the sandbox has no grant for it. Never fails.
    PermissionStatus fullDiskAccessStatus();

private:
    std::shared_ptr<BookmarkStore> store_;
    bool isSandboxed_;
    std::string homeDirectory_;
};

} // namespace sorvik
