// Why the protected-path policy holds a location back from removal. Written to JSON as its case
// name; each reason has one explanation sentence wherever a verdict of that reason is made.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class ProtectionReason : std::uint8_t {
    systemLocation,
    volumeRoot,
    homeDirectory,
    structuralFolder,
    keychain,
    credentials,
    systemApplication,
    otherUsers,
    applicationSettings,
    cloudSynced,
    personalAppData,
};

inline constexpr EnumTable<ProtectionReason, 11> protectionReasonTable{{
    "systemLocation",
    "volumeRoot",
    "homeDirectory",
    "structuralFolder",
    "keychain",
    "credentials",
    "systemApplication",
    "otherUsers",
    "applicationSettings",
    "cloudSynced",
    "personalAppData",
}};

constexpr std::string_view rawValue(ProtectionReason reason) {
    return protectionReasonTable.name(reason);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ProtectionReason> protectionReasonFromRawValue(std::string_view text) {
    return protectionReasonTable.parse(text);
}

std::string_view explanationKey(ProtectionReason reason);
// The reason's sentence from the string table, else its English default.
std::string defaultExplanation(ProtectionReason reason);

void to_json(Json& json, ProtectionReason reason);
void from_json(const Json& json, ProtectionReason& reason);

} // namespace sorvik
