/*
 * Moves items into an ordinary folder by rename, trying numbered names until one is free, and
 * hands the way back to the shared put-back code. Registered failures are looked up by item name
 * before anything on disk is touched.
 */
#include "SorvikCleanup/SimulatedTrashService.hpp"

#include "SorvikCleanup/TrashNames.hpp"
#include "SorvikCleanup/TrashPutBack.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>

namespace sorvik {

SimulatedTrashService::SimulatedTrashService(std::string trashFolder,
                                             std::map<std::string, TrashServiceError> failingNames)
    : trashFolder_(PathUtilities::normalize(trashFolder)), failingNames_(std::move(failingNames)) {}

void SimulatedTrashService::setFailure(const std::optional<TrashServiceError>& error,
                                       const std::string& name) {
    const std::lock_guard lock(mutex_);
    if (error)
        failingNames_.insert_or_assign(name, *error);
    else
        failingNames_.erase(name);
}

std::optional<std::string> SimulatedTrashService::moveToTrash(const ItemLocation& item,
                                                              const Reserved& reserved) {
    const auto& name = item.name();
    {
        const std::lock_guard lock(mutex_);
        // The throw copies the stored error and releases the lock during unwinding, so the table
        // stays usable and the failure repeats until it is removed.
        if (const auto failure = failingNames_.find(name); failure != failingNames_.end())
            throw failure->second;
    }
    std::filesystem::create_directories(trashFolder_);
    // With "a.txt" taken, attempt 1 gets EEXIST and attempt 2 tries "a 2.txt".
    for (std::size_t attempt = 1;; ++attempt) {
        const auto destination =
            PathUtilities::appendingComponent(TrashNames::numbered(name, attempt), trashFolder_);
        // Called again for each name tried, so only the last place reported is where the item
        // lands.
        if (reserved)
            reserved(destination);
        // RENAME_NOREPLACE makes the check for a free name and the move one step, leaving no gap
        // for another process to fill.
        if (::renameat2(item.folder(), name.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
            return destination;
        if (errno != EEXIST)
            throw TrashServiceError::fromErrno(errno);
    }
}

void SimulatedTrashService::restore(const std::string& trashPath, const std::string& originalPath,
                                    const std::optional<FolderIdentity>& originalFolder) {
    TrashPutBack::move(trashPath, originalPath, originalFolder);
}

} // namespace sorvik
