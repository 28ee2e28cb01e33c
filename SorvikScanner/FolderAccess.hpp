// What reading one location needs: a stored grant that covers it (named by its bookmark key),
// nothing at all outside the sandbox, or the user's choice of the folder.
#pragma once

#include <string>

namespace sorvik {

struct FolderAccess {
    enum class Kind { granted, unrestricted, needsUserSelection };

    Kind kind = Kind::needsUserSelection;
    std::string key; // the bookmark key (a normalised folder path) of a granted access; else empty

    static FolderAccess granted(std::string key) { return {Kind::granted, std::move(key)}; }
    static FolderAccess unrestricted() { return {Kind::unrestricted, {}}; }
    static FolderAccess needsUserSelection() { return {Kind::needsUserSelection, {}}; }

    friend bool operator==(const FolderAccess&, const FolderAccess&) = default;
};

} // namespace sorvik
