/*
 * Maps the metadata record to one flat JSON object and back. The writer leaves out absent optional
 * values but writes the flags and lists in every case; the reader mirrors this, accepting a
 * missing optional key and failing on a missing flag or list. A change to a field or its key
 * therefore has to be made in the struct, the writer and the reader together, or stored records
 * stop reading back.
 */
#include "SorvikCore/DeepMetadata.hpp"

namespace sorvik {

void to_json(Json& json, const DeepMetadata& metadata) {
    // Starting from an empty object drops whatever `json` held before, so a value that is absent
    // now cannot survive from earlier content.
    json = Json::object();
    json::putOptional(json, "typeIdentifier", metadata.typeIdentifier);
    json::putOptional(json, "typeDescription", metadata.typeDescription);
    json::putOptional(json, "ownerName", metadata.ownerName);
    json::putOptional(json, "groupName", metadata.groupName);
    json::putOptional(json, "permissions", metadata.permissions);
    json::putOptional(json, "linkCount", metadata.linkCount);
    json::putOptional(json, "fileIdentifier", metadata.fileIdentifier);
    json::putOptional(json, "volumeIdentifier", metadata.volumeIdentifier);
    json::putOptional(json, "volumeName", metadata.volumeName);
    // Written even when false: the reader takes a missing flag for an error, not for false.
    json["isHidden"] = metadata.isHidden;
    json["isPackage"] = metadata.isPackage;
    json["isSymbolicLink"] = metadata.isSymbolicLink;
    json::putOptional(json, "symbolicLinkDestination", metadata.symbolicLinkDestination);
    json::putOptional(json, "bundleIdentifier", metadata.bundleIdentifier);
    json::putOptional(json, "bundleName", metadata.bundleName);
    json::putOptional(json, "bundleVersion", metadata.bundleVersion);
    json::putOptional(json, "codeSignature", metadata.codeSignature);
    // An empty list is written as an empty array for the same reason; it says that there are no
    // names, while a missing key would fail the record.
    json["extendedAttributeNames"] = metadata.extendedAttributeNames;
    json::putOptional(json, "quarantineAgent", metadata.quarantineAgent);
    json::putOptional(json, "quarantineDate", metadata.quarantineDate);
    json["downloadSources"] = metadata.downloadSources;
    json["isDataless"] = metadata.isDataless;
    json["errors"] = metadata.errors;
}

void from_json(const Json& json, DeepMetadata& metadata) {
    using Texts = std::vector<std::string>;
    json::requireObject(json, "DeepMetadata");
    // Filled by position, so the order must match the declaration in the struct. Neighbours often
    // share a type, such as `ownerName` and `groupName` or `isHidden` and `isPackage`; swapping
    // two of them would still compile and quietly exchange their values. The record is complete
    // before it is assigned, so a failed read leaves `metadata` untouched.
    metadata = DeepMetadata{
        json::optional<std::string>(json, "typeIdentifier"),
        json::optional<std::string>(json, "typeDescription"),
        json::optional<std::string>(json, "ownerName"),
        json::optional<std::string>(json, "groupName"),
        json::optional<std::string>(json, "permissions"),
        json::optional<std::int64_t>(json, "linkCount"),
        json::optional<std::uint64_t>(json, "fileIdentifier"),
        json::optional<std::string>(json, "volumeIdentifier"),
        json::optional<std::string>(json, "volumeName"),
        json::required<bool>(json, "isHidden"),
        json::required<bool>(json, "isPackage"),
        json::required<bool>(json, "isSymbolicLink"),
        json::optional<std::string>(json, "symbolicLinkDestination"),
        json::optional<std::string>(json, "bundleIdentifier"),
        json::optional<std::string>(json, "bundleName"),
        json::optional<std::string>(json, "bundleVersion"),
        json::optional<std::string>(json, "codeSignature"),
        json::required<Texts>(json, "extendedAttributeNames"),
        json::optional<std::string>(json, "quarantineAgent"),
        json::optional<Date>(json, "quarantineDate"),
        json::required<Texts>(json, "downloadSources"),
        json::required<bool>(json, "isDataless"),
        json::required<Texts>(json, "errors"),
    };
}

} // namespace sorvik
