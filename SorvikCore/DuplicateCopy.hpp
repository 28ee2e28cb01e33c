// One copy in a group of files with identical content, with what tells separate storage apart:
// hard links share a file identifier, clones share a content identifier.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/NodeID.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct DuplicateCopy {
    std::string url; // the copy's path; its file URL in JSON
    std::optional<NodeID> nodeID;
    std::int64_t logicalBytes = 0;
    std::int64_t allocatedBytes = 0;
    std::optional<Date> modifiedAt;
    std::optional<Date> createdAt;
    std::uint64_t fileIdentifier = 0;
    // Present only when the file system says the content may be shared with clones.
    std::optional<std::uint64_t> contentIdentifier;
    // Inside an application bundle or a package-managed folder, where tools may expect every copy.
    bool isInSensitiveLocation = false;

    // The copy's identity: its path without a trailing slash.
    std::string id() const;

    friend bool operator==(const DuplicateCopy&, const DuplicateCopy&) = default;
};

void to_json(Json& json, const DuplicateCopy& copy);
void from_json(const Json& json, DuplicateCopy& copy);

} // namespace sorvik
