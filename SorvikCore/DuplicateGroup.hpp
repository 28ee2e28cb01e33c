// A group of files with identical content as the duplicate detector reports it, and the figures
// and advice the screens derive from it.
#pragma once

#include "SorvikCore/DuplicateCopy.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct DuplicateGroup {
    std::string id; // lower-case hexadecimal SHA-256 of the shared content
    std::int64_t fileSize = 0;
    std::vector<DuplicateCopy> copies;

    // "c" and the content identifier when there is one, else "f" and the file identifier: copies
    // with equal keys occupy the same storage.
    static std::string storageKey(const DuplicateCopy& copy);

    std::int64_t copyCount() const { return static_cast<std::int64_t>(copies.size()); }
    std::int64_t distinctStorageCount() const;
    std::int64_t totalBytes() const;
    // What moving all but one storage to the Trash would free: 0 below two distinct storages.
    std::int64_t reclaimableBytes() const;
    // The first copy with the earliest date, an undated copy counting as the distant future.
    std::optional<DuplicateCopy> oldestCopy() const;
    // The first copy with the latest date, an undated copy counting as the distant past.
    std::optional<DuplicateCopy> newestCopy() const;
    bool hasSharedFileIdentifiers() const;
    bool hasSensitiveCopy() const;
    std::string recommendation() const;

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

void to_json(Json& json, const DuplicateGroup& group);
void from_json(const Json& json, DuplicateGroup& group);

} // namespace sorvik
