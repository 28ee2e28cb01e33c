// Which folder a folder is, whatever path leads to it: its device and inode, and its birth time
// where the file system records one, which tells it from a folder made since under the same number.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>

namespace sorvik {

struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<Date> birthTime;

    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

void to_json(Json& json, const FolderIdentity& identity);
void from_json(const Json& json, FolderIdentity& identity);

} // namespace sorvik
