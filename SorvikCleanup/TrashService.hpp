// The only way anything leaves its place: a move into the Trash, and the move back. Both calls are
// synchronous and blocking; callers keep them off the main thread.
#pragma once

#include "SorvikCleanup/ItemLocation.hpp"

#include <functional>
#include <optional>
#include <string>

namespace sorvik {

class TrashService {
public:
    // Told the item's place in the Trash once it is reserved and before the item moves, so that a
    // run cut off between the two can find it. Throwing from it stops the move, releases the
    // place and passes the exception on.
    using Reserved = std::function<void(const std::string& trashPath)>;

    virtual ~TrashService() = default;

    // Moves the item found at the location, from its open folder, and returns its path in the
    // Trash, or none when the service cannot tell. Throws on failure, leaving the item where it was.
    virtual std::optional<std::string> moveToTrash(const ItemLocation& item,
                                                   const Reserved& reserved = {}) = 0;
    // Moves an item back from the Trash without replacing anything. `originalFolder`, the folder it
    // left when known, lets the original path lead there through links. Throws on failure, leaving
    // it in the Trash.
    virtual void restore(const std::string& trashPath, const std::string& originalPath,
                         const std::optional<FolderIdentity>& originalFolder) = 0;
    // Gives up the places reserved for an item that never moved: forgets what the service recorded
    // for this original path where no item lies in the Trash. Never throws.
    virtual void releaseReservations(const std::string& originalPath) = 0;
    // The folder items go to.
    virtual std::string trashFolderURL() const = 0;
};

} // namespace sorvik
