// The detailed description of one file-system item, read on demand when the item is inspected: its
// type, owner, permissions, identity, bundle facts, signature, extended attributes and download
// provenance. Every value is a fact read at the moment the record was made; absent means unreadable
// or not applicable.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct DeepMetadata {
    std::optional<std::string> typeIdentifier;
    std::optional<std::string> typeDescription;
    // The account name, or the numeric id in decimal when the id has no account.
    std::optional<std::string> ownerName;
    std::optional<std::string> groupName;
    // Nine characters such as "rwxr-xr-x".
    std::optional<std::string> permissions;
    std::optional<std::int64_t> linkCount;
    // The inode number on its volume.
    std::optional<std::uint64_t> fileIdentifier;
    std::optional<std::string> volumeIdentifier;
    std::optional<std::string> volumeName;
    bool isHidden = false;
    bool isPackage = false;
    bool isSymbolicLink = false;
    std::optional<std::string> symbolicLinkDestination;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> bundleName;
    std::optional<std::string> bundleVersion;
    std::optional<std::string> codeSignature;
    std::vector<std::string> extendedAttributeNames;
    std::optional<std::string> quarantineAgent;
    std::optional<Date> quarantineDate;
    std::vector<std::string> downloadSources;
    // The content lives elsewhere; only a placeholder is on the local disk.
    bool isDataless = false;
    // What failed to be read.
    std::vector<std::string> errors;

    bool operator==(const DeepMetadata&) const = default;
};

// Keys are the field names; absent values are left out. The reader is strict: a missing flag or
// list, or a value of the wrong type, fails the whole record.
void to_json(Json& json, const DeepMetadata& metadata);
void from_json(const Json& json, DeepMetadata& metadata);

} // namespace sorvik
