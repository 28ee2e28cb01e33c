#include "SorvikCore/L10n.hpp"
#include "SorvikCore/ProtectionVerdict.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

using enum ProtectionReason;

TEST(ProtectionReason, ReasonsNamesAndExplanations) {
    const struct {
        ProtectionReason reason;
        const char* name;
        const char* key;
        const char* english;
    } table[]{
        {systemLocation, "systemLocation", "protection.system",
         "This item is inside a protected macOS system location and will not be offered for deletion."},
        {volumeRoot, "volumeRoot", "protection.volumeRoot",
         "This is the top level of a disk. Sorvik never offers to remove it."},
        {homeDirectory, "homeDirectory", "protection.home",
         "This is your home folder. Sorvik never offers to remove it."},
        {structuralFolder, "structuralFolder", "protection.structural",
         "This is a standard folder that macOS and apps expect to exist. The folder itself will not be "
         "offered for "
         "removal; look inside it instead."},
        {keychain, "keychain", "protection.keychain",
         "Keychains store your passwords and certificates. Sorvik will never offer to remove them."},
        {credentials, "credentials", "protection.credentials",
         "This looks like credentials or keys (for example SSH, cloud or signing keys). Sorvik will never "
         "offer to "
         "remove it."},
        {systemApplication, "systemApplication", "protection.systemApp",
         "This app is part of macOS and is protected."},
        {otherUsers, "otherUsers", "protection.otherUsers",
         "This belongs to another user account on this Mac."},
        {applicationSettings, "applicationSettings", "protection.settings",
         "This folder contains application settings and user data. Do not remove automatically."},
        {cloudSynced, "cloudSynced", "protection.cloud",
         "This is synced with a cloud service. Removing it here can remove it from all of your devices."},
        {personalAppData, "personalAppData", "protection.personal",
         "This holds personal data managed by an app such as Mail, Messages, Photos or Safari. Remove data "
         "from "
         "within that app instead."},
    };
    ASSERT_EQ(protectionReasonTable.allCases().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(protectionReasonTable.allCases()[i], row.reason);
        EXPECT_EQ(rawValue(row.reason), row.name);
        EXPECT_EQ(protectionReasonFromRawValue(row.name), row.reason);
        EXPECT_EQ(explanationKey(row.reason), row.key);
        EXPECT_EQ(defaultExplanation(row.reason), row.english);
        EXPECT_EQ(L10n::string(row.key, "(missing)"), row.english);
        EXPECT_EQ(Json(row.reason), Json(row.name));
    }
    EXPECT_EQ(protectionReasonFromRawValue("Keychain"), std::nullopt);
    EXPECT_EQ(protectionReasonFromRawValue("protected"), std::nullopt);
}

const ProtectionVerdict sample{SafetyLevel::highRisk, cloudSynced, FileCategory::userData, "Synced."};

TEST(ProtectionVerdict, JsonKeepsLevelAsNumberAndNamesAsText) {
    const Json written = sample;
    EXPECT_EQ(written, Json::parse(R"({"floor": 4, "reason": "cloudSynced", "category": "userData",
                                       "explanation": "Synced."})"));
    EXPECT_EQ(written.get<ProtectionVerdict>(), sample);
    EXPECT_FALSE(sample.isProtected());
    EXPECT_TRUE(
        (ProtectionVerdict{SafetyLevel::protected_, keychain, FileCategory::userData, ""}).isProtected());
}

TEST(ProtectionVerdict, ReadingRequiresEveryKeyWithItsType) {
    const std::vector<const char*> broken{
        R"({"reason": "cloudSynced", "category": "userData", "explanation": "x"})",
        R"({"floor": 4, "category": "userData", "explanation": "x"})",
        R"({"floor": 4, "reason": "cloudSynced", "explanation": "x"})",
        R"({"floor": 4, "reason": "cloudSynced", "category": "userData"})",
        R"({"floor": "highRisk", "reason": "cloudSynced", "category": "userData", "explanation": "x"})",
        R"({"floor": 6, "reason": "cloudSynced", "category": "userData", "explanation": "x"})",
        R"({"floor": 4, "reason": "CloudSynced", "category": "userData", "explanation": "x"})",
        R"({"floor": 4, "reason": "cloudSynced", "category": 19, "explanation": "x"})",
        R"({"floor": 4, "reason": "cloudSynced", "category": "userData", "explanation": null})",
        R"(["cloudSynced"])",
    };
    for (const auto* text : broken)
        EXPECT_THROW(json::decode<ProtectionVerdict>(Json::parse(text)), DecodingError) << text;
}

TEST(ProtectionVerdict, EqualityAndHashCoverEveryField) {
    auto floor = sample, reason = sample, category = sample, explanation = sample;
    floor.floor = SafetyLevel::protected_;
    reason.reason = personalAppData;
    category.category = FileCategory::documents;
    explanation.explanation = "Other.";
    const std::unordered_set<ProtectionVerdict> set{sample, floor, reason, category, explanation, sample};
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(std::hash<ProtectionVerdict>{}(sample),
              std::hash<ProtectionVerdict>{}(ProtectionVerdict(sample)));
}

} // namespace
} // namespace sorvik
