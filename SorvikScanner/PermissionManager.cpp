/*
 * Decides whether a location may be read and turns a stored grant into an access handle. A
 * location is normalised and matched to a stored key, and that key's bookmark is loaded, decoded
 * and resolved before the handle is made. The grants live in the shared store, so what one call
 * stores, renews or drops is what the next one sees. In the sandbox the full disk access status
 * takes the same path, so asking for it can also renew or drop the home folder's grant.
 */
#include "SorvikScanner/PermissionManager.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikScanner/FolderBookmark.hpp"
#include "SorvikScanner/FullDiskAccessProbe.hpp"
#include "SorvikScanner/PermissionError.hpp"

#include <system_error>

namespace sorvik {

PermissionManager::PermissionManager(std::shared_ptr<BookmarkStore> store, bool isSandboxed,
                                     std::string homeDirectory)
    : store_(std::move(store)), isSandboxed_(isSandboxed), homeDirectory_(std::move(homeDirectory)) {}

FolderAccess PermissionManager::folderAccess(const std::string& location) const {
    if (!isSandboxed_)
        return FolderAccess::unrestricted();
    const auto path = PathUtilities::normalize(location);
    std::optional<std::string> best;
    std::size_t bestLength = 0;
    // Keys come in ascending order, so among grants of equal length the first stays.
    for (auto& key : store_->allKeys()) {
        if (!PathUtilities::isInside(path, key))
            continue;
        // With grants /home/a and /home/a/Music, the location /home/a/Music/x lies in both, and
        // length 13 beats 7. The length is taken before the key is moved into best.
        const auto length = text::graphemeCount(key);
        if (!best || length > bestLength) {
            best = std::move(key);
            bestLength = length;
        }
    }
    return best ? FolderAccess::granted(std::move(*best)) : FolderAccess::needsUserSelection();
}

void PermissionManager::storeBookmark(const std::string& folder) {
    const auto key = PathUtilities::normalize(folder);
    try {
        // create() runs before the store is called, so when it throws, an earlier bookmark under
        // this key stays as it was.
        store_->setBookmarkData(FolderBookmark::create(key).data(), key);
    } catch (const std::system_error& error) {
        throw PermissionError::bookmarkFailed(error.code().message());
    }
}

void PermissionManager::removeBookmark(const std::string& key) {
    store_->removeBookmark(key);
}

std::shared_ptr<SecurityScopedAccess> PermissionManager::beginAccess(const std::string& location) {
    const auto access = folderAccess(location);
    if (access.kind == FolderAccess::Kind::unrestricted)
        return std::make_shared<SecurityScopedAccess>(location, false);
    if (access.kind == FolderAccess::Kind::needsUserSelection)
        throw PermissionError::accessNotGranted(location);
    const auto data = store_->bookmarkData(access.key);
    // The lookup and this read are separate store calls, so another thread can remove the grant
    // between them.
    if (!data)
        throw PermissionError::accessNotGranted(location);
    const auto bookmark = FolderBookmark::decode(*data);
    const auto resolved = bookmark ? bookmark->resolve() : std::nullopt;
    if (!resolved) {
        // Left in place, a dead bookmark would stay the longest match and hide a shorter grant
        // that also covers the location; once it is dropped, the next call can fall back to that
        // one.
        store_->removeBookmark(access.key);
        throw PermissionError::accessNotGranted(location);
    }
    if (resolved->isStale) {
        try {
            // The new bookmark is made from the resolved path but kept under the old key, so the
            // same locations go on matching this grant.
            store_->setBookmarkData(FolderBookmark::create(resolved->path).data(), access.key);
        } catch (const std::system_error&) {
            // The old bookmark still resolves; renewing it is tried again next time.
        }
    }
    // Nothing needs entering here, so starting the access always succeeds.
    return std::make_shared<SecurityScopedAccess>(resolved->path, true);
}

PermissionState PermissionManager::currentState() {
    // The members are initialised in this order, and the status call may drop the home folder's
    // grant, so the folder list read after it already reflects that.
    return PermissionState{
        .fullDiskAccess = fullDiskAccessStatus(),
        .bookmarkedFolders = store_->allKeys(),
        .isSandboxed = isSandboxed_,
    };
}

PermissionStatus PermissionManager::fullDiskAccessStatus() {
    if (!isSandboxed_)
        return FullDiskAccessProbe::status(homeDirectory_);
    try {
        const auto access = beginAccess(homeDirectory_);
        const auto status = FullDiskAccessProbe::status(homeDirectory_);
        access->stop();
        return status;
    } catch (const PermissionError&) {
        return PermissionStatus::notDetermined;
    }
}

} // namespace sorvik
