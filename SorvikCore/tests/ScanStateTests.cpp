/*
 * Ties each scan state to its number, name, title and finished flag, and checks that other numbers
 * are refused. Unlike session states and issue kinds, a scan state is written to JSON as its
 * number, so renumbering the cases would change the meaning of stored data.
 */
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/ScanState.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(ScanState, CasesRawValuesAndTexts) {
    const struct {
        ScanState state;
        std::uint8_t raw;
        const char* name;
        const char* key;
        const char* english;
        bool finished;
    } table[]{
        {ScanState::pending, 0, "pending", "scanState.pending", "Waiting", false},
        {ScanState::scanning, 1, "scanning", "scanState.scanning", "Scanning", false},
        {ScanState::complete, 2, "complete", "scanState.complete", "Complete", true},
        {ScanState::partial, 3, "partial", "scanState.partial", "Partially scanned", true},
        {ScanState::inaccessible, 4, "inaccessible", "scanState.inaccessible", "Not accessible", true},
        {ScanState::skipped, 5, "skipped", "scanState.skipped", "Skipped", true},
    };
    ASSERT_EQ(scanStateTable.allCases().size(), std::size(table));
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rawValue(row.state), row.raw);
        EXPECT_EQ(scanStateFromRawValue(row.raw), row.state);
        EXPECT_EQ(scanStateTable.name(row.state), row.name);
        EXPECT_EQ(titleKey(row.state), row.key);
        EXPECT_EQ(title(row.state), row.english);
        // The fallback matches no title, so a key absent from the text table cannot pass
        // unnoticed.
        EXPECT_EQ(L10n::string(row.key, "(missing)"), row.english);
        EXPECT_EQ(isFinished(row.state), row.finished);
        EXPECT_EQ(Json(row.state), Json(row.raw));
        EXPECT_EQ(json::decode<ScanState>(Json(row.raw)), row.state);
    }
}

TEST(ScanState, RawValuesOutsideTheCasesGiveNoState) {
    // Six is the first number after skipped, and 255 is the largest a byte can hold.
    for (const int raw : {6, 7, 255}) {
        EXPECT_EQ(scanStateFromRawValue(static_cast<std::uint8_t>(raw)), std::nullopt) << raw;
        EXPECT_THROW(json::decode<ScanState>(Json(raw)), DecodingError) << raw;
    }
    // None of these may be bent into a state: 256 cut to a byte would be 0, pending, and 2.5 cut
    // to a whole number would be 2, complete.
    for (const char* bad : {"256", "-1", "\"complete\"", "2.5"})
        EXPECT_THROW(json::decode<ScanState>(json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace sorvik
