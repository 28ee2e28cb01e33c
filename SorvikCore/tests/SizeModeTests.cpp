/*
 * Pins the two size modes to their raw names, translation keys, English titles and JSON form, in
 * both directions. One table drives the checks, and its row order must match that of allCases.
 * Unknown names give an empty optional from the raw value lookup, but a DecodingError from JSON.
 */
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(SizeMode, ModesNamesAndTitles) {
    const struct {
        SizeMode mode;
        const char* name;
        const char* key;
        const char* english;
    } table[]{
        {SizeMode::allocated, "allocated", "sizeMode.allocated", "Size on disk"},
        {SizeMode::logical, "logical", "sizeMode.logical", "Logical size"},
    };
    // Stops the test on a mismatch, because the loop indexes allCases by table row.
    ASSERT_EQ(sizeModeTable.allCases().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sizeModeTable.allCases()[i], row.mode);
        EXPECT_EQ(rawValue(row.mode), row.name);
        EXPECT_EQ(sizeModeFromRawValue(row.name), row.mode);
        EXPECT_EQ(titleKey(row.mode), row.key);
        EXPECT_EQ(title(row.mode), row.english);
        // The fallback differs from both titles, so a key without a translation fails here.
        EXPECT_EQ(L10n::string(row.key, "(missing)"), row.english);
        EXPECT_EQ(Json(row.mode), Json(row.name));
        EXPECT_EQ(json::decode<SizeMode>(Json(row.name)), row.mode);
    }
}

TEST(SizeMode, OnlyExactNamesAreRead) {
    for (const char* text : {"Logical", "ALLOCATED", "", "physical"}) {
        EXPECT_EQ(sizeModeFromRawValue(text), std::nullopt) << text;
        EXPECT_THROW(json::decode<SizeMode>(Json(text)), DecodingError) << text;
    }
    // A number is refused too; modes are not read by their position.
    EXPECT_THROW(json::decode<SizeMode>(Json(0)), DecodingError);
}

} // namespace
} // namespace sorvik
