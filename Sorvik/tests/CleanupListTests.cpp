// A cleanup list keeps its rows' heights between changes: after any change it is as tall as a list
// given the same rows afresh.
#include "Sorvik/Cleanup/CleanupList.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

// Rows built by hand, with no controller behind them, go into one list as two sets in turn, and
// its height is compared with that of a second list which was given just the final set. The row
// helpers supply the sets, heightOf supplies the fresh list's answer, and the table holds the
// kinds of change to try. Every table entry gets its own list, so no measured height carries over
// from one change to the next.
CleanupRow heading(const char* text, bool first = true) {
    return {CleanupRow::Heading{QString::fromUtf8(text), first}};
}

// Each warning adds a line to the card.
CleanupRow planned(const std::string& name, std::vector<std::string> warnings = {}) {
    return {CleanupRow::Planned{{testing::request("/home/" + name, "/home"), std::move(warnings)}}};
}

CleanupRow skipped(const std::string& name) {
    return {CleanupRow::Skipped{
        {testing::request("/home/" + name, "/home"), CleanupSkipReason::Case::highRiskNotConfirmed}, false}};
}

int heightOf(const std::vector<CleanupRow>& rows, int width) {
    CleanupList list;
    list.setRows(rows);
    return list.heightForWidth(width);
}

TEST(CleanupListTest, AChangedListIsAsTallAsTheSameRowsGivenAfresh) {
    struct Change {
        const char* what;
        std::vector<CleanupRow> before;
        std::vector<CleanupRow> after;
    };
    const std::vector<Change> changes{
        {"an item comes between others",
         {heading("Move"), planned("a"), planned("c")},
         {heading("Move"), planned("a"), planned("b", {"Recently used"}), planned("c")}},
        {"an item with warnings goes",
         {heading("Move"), planned("a", {"Recently used", "Holds credentials"}), planned("b")},
         {heading("Move"), planned("b")}},
        {"an item shows a warning anew",
         {heading("Move"), planned("a"), planned("b")},
         {heading("Move"), planned("a", {"Recently used"}), planned("b")}},
        {"a section comes and its heading moves down",
         {heading("Skip"), skipped("b")},
         {heading("Move"), planned("a"), heading("Skip", false), skipped("b")}},
        {"everything goes", {heading("Move"), planned("a")}, {}},
    };
    const int width = 700;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        CleanupList list;
        list.setRows(change.before);
        // The height is asked for before the change so that the list has already answered for
        // these rows at this width. Without that step, the later comparison could pass even if the
        // list kept stale heights, because nothing would have been measured yet.
        ASSERT_EQ(list.heightForWidth(width), heightOf(change.before, width));
        list.setRows(change.after);
        EXPECT_EQ(list.heightForWidth(width), heightOf(change.after, width));
        // Another width measures every row again.
        EXPECT_EQ(list.heightForWidth(width / 2), heightOf(change.after, width / 2));
    }
}

} // namespace
} // namespace sorvik
