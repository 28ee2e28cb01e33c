// A Trash that is an ordinary folder, for tests and demonstrations: items are moved into it under a
// free name, and chosen item names can be made to fail. Nothing at start-up creates one. Its
// failure table is guarded by a mutex; the moves run outside it.
#pragma once

#include "SorvikCleanup/TrashService.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sorvik {

class SimulatedTrashService final : public TrashService {
public:
    explicit SimulatedTrashService(std::string trashFolder,
                                   std::map<std::string, TrashServiceError> failingNames = {});

    // Registers the error for items with this last path component, or with none removes it.
    void setFailure(const std::optional<TrashServiceError>& error, const std::string& name);

    // Always returns the item's new path.
    std::optional<std::string> moveToTrash(const ItemLocation& item, const Reserved& reserved = {}) override;
    void restore(const std::string& trashPath, const std::string& originalPath,
                 const std::optional<FolderIdentity>& originalFolder) override;
    // Nothing is recorded beside the items, so there is nothing to give up.
    void releaseReservations(const std::string&) override {}
    std::string trashFolderURL() const override { return trashFolder_; }

private:
    const std::string trashFolder_;
    std::mutex mutex_;
    std::map<std::string, TrashServiceError> failingNames_;
};

} // namespace sorvik
