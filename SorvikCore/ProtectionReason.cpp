/*
 * Pairs every protection reason with a string-table key and an English sentence, and converts
 * reasons to and from their JSON names. The enum value itself is the index into one constant
 * table, so a lookup needs no search. The key goes out as it stands, while the sentence passes
 * through L10n with the English text as its default.
 */
#include "SorvikCore/ProtectionReason.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>

namespace sorvik {

namespace {

struct Explanation {
    std::string_view key;
    std::string_view english;
};

// Rows stand in the declaration order of ProtectionReason: keychain has the value 4 and so takes
// the fifth row. A reason inserted in the enum needs its row at the same position here, or every
// later reason gets its neighbour's sentence.
constexpr std::array<Explanation, 11> explanations{{
    {"protection.system",
     "This item is inside a protected macOS system location and will not be offered for deletion."},
    {"protection.volumeRoot", "This is the top level of a disk. Sorvik never offers to remove it."},
    {"protection.home", "This is your home folder. Sorvik never offers to remove it."},
    {"protection.structural",
     "This is a standard folder that macOS and apps expect to exist. The folder itself "
     "will not be offered for removal; look inside it instead."},
    {"protection.keychain",
     "Keychains store your passwords and certificates. Sorvik will never offer to remove them."},
    {"protection.credentials",
     "This looks like credentials or keys (for example SSH, cloud or signing keys). "
     "Sorvik will never offer to remove it."},
    {"protection.systemApp", "This app is part of macOS and is protected."},
    {"protection.otherUsers", "This belongs to another user account on this Mac."},
    {"protection.settings",
     "This folder contains application settings and user data. Do not remove automatically."},
    {"protection.cloud",
     "This is synced with a cloud service. Removing it here can remove it from all of your devices."},
    {"protection.personal",
     "This holds personal data managed by an app such as Mail, Messages, Photos or Safari. "
     "Remove data from within that app instead."},
}};

// The cast is unchecked, so the reason must be one of the declared enumerators.
const Explanation& explanation(ProtectionReason reason) {
    return explanations[static_cast<std::size_t>(reason)];
}

} // namespace

std::string_view explanationKey(ProtectionReason reason) {
    return explanation(reason).key;
}

std::string defaultExplanation(ProtectionReason reason) {
    return L10n::string(explanation(reason).key, explanation(reason).english);
}

void to_json(Json& json, ProtectionReason reason) {
    json = rawValue(reason);
}

void from_json(const Json& json, ProtectionReason& reason) {
    reason = protectionReasonTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
