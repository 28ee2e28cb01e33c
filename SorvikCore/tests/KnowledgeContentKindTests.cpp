/*
 * Holds the expected name, display texts, disposable flag and safety floor of each content kind in
 * one table. A single loop checks every row against the lookup functions and against JSON in both
 * directions. The order of the rows counts too, because it is compared with the order of
 * allCases().
 */
#include "SorvikCore/KnowledgeContentKind.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using enum KnowledgeContentKind;

TEST(KnowledgeContentKind, DescribesEachKind) {
    const struct {
        KnowledgeContentKind kind;
        const char* name;
        const char* title;
        const char* summary;
        bool disposable;
        SafetyLevel floor;
    } cases[] = {
        {cache, "cache", "Cache",
         "Kept only to make something faster. Apps recreate it when they need it again.", true,
         SafetyLevel::safe},
        {temporaryData, "temporaryData", "Temporary data", "Working files that are not meant to survive.",
         true, SafetyLevel::safe},
        {generatedOutput, "generatedOutput", "Generated output",
         "Produced from something else \xE2\x80\x94 a build, a download or an index \xE2\x80\x94 and can be "
         "produced again.",
         true, SafetyLevel::safe},
        {logs, "logs", "Logs", "Diagnostic records. Useful when something goes wrong, otherwise disposable.",
         true, SafetyLevel::safe},
        {applicationSupport, "applicationSupport", "Application support data",
         "Data an app keeps to work properly. Some of it may be irreplaceable.", false,
         SafetyLevel::reviewRequired},
        {settings, "settings", "Settings", "Preferences. Removing them resets the app to its defaults.",
         false, SafetyLevel::highRisk},
        {userData, "userData", "User data", "Content you created or that cannot be downloaded again.", false,
         SafetyLevel::highRisk},
        {mixed, "mixed", "Mixed contents",
         "Contains both disposable and important data, so the folder as a whole is never disposable.", false,
         SafetyLevel::reviewRequired},
    };
    // Steps through allCases() alongside the rows, so a kind that is moved or inserted shifts the
    // later positions and fails. The loop runs over the rows, so a new kind is covered only once
    // it has a row here.
    std::size_t position = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(knowledgeContentKindTable.allCases()[position++], c.kind);
        EXPECT_EQ(title(c.kind), c.title);
        EXPECT_EQ(summary(c.kind), c.summary);
        EXPECT_EQ(isDisposable(c.kind), c.disposable);
        EXPECT_EQ(safetyFloor(c.kind), c.floor);
        // The JSON form is the bare name as a string, and that string must decode to the same
        // kind.
        EXPECT_EQ(Json(c.kind), Json(c.name));
        EXPECT_EQ(json::decode<KnowledgeContentKind>(Json(c.name)), c.kind);
    }
    // Names must match in full and in exact case: "Cache" differs from "cache" by one letter, and
    // "temporary" is only the start of "temporaryData".
    EXPECT_THROW(json::decode<KnowledgeContentKind>(Json("Cache")), DecodingError);
    EXPECT_THROW(json::decode<KnowledgeContentKind>(Json("temporary")), DecodingError);
}

} // namespace
} // namespace sorvik
