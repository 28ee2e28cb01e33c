// The rows of a cleanup list change in the model only where they differ: an item that comes or goes
// is one inserted or removed row, a row that shows its item anew is reported as changed, and the
// rows that stay keep their place.
#include "ReportedRowChanges.hpp"
#include "Sorvik/Cleanup/CleanupRowModel.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

// Feeds a model two row sets in turn and compares the change signals it sends, written as short
// strings, with those expected. The row helpers build the sets, and the table pairs each change
// with its events in the order they are sent. A second test holds a persistent index across a
// change, which is what views rely on to keep their current row.
CleanupRow heading(const char* text, bool first = true) {
    return {CleanupRow::Heading{QString::fromUtf8(text), first}};
}

CleanupRow planned(const std::string& name) {
    return {CleanupRow::Planned{{testing::request("/home/" + name, "/home"), {}}}};
}

// The confirmed flag does not make it a different item: when only the flag changes, the row is
// reported as changed and keeps its place, not removed and inserted.
CleanupRow skipped(const std::string& name, bool confirmed = false) {
    return {CleanupRow::Skipped{
        {testing::request("/home/" + name, "/home"), CleanupSkipReason::Case::highRiskNotConfirmed},
        confirmed}};
}

struct Change {
    const char* what;
    std::vector<CleanupRow> before;
    std::vector<CleanupRow> after;
    // A sign and the first and last row, both included: + inserted, - removed, ~ changed. Rows are
    // numbered as they stand at that event. With b going from skipped to planned, "-2..3" takes
    // out the Skip heading and the old b, leaving Move, a, c; "+2..3" then puts the new b and the
    // heading before c.
    std::vector<std::string> reported;
};

TEST(CleanupRowModelTest, OnlyTheRowsThatDifferChange) {
    const std::vector<Change> changes{
        {"one item comes",
         {heading("Move"), planned("a"), planned("c")},
         {heading("Move"), planned("a"), planned("b"), planned("c")},
         {"+2..2"}},
        {"the first item goes",
         {heading("Move"), planned("a"), planned("b")},
         {heading("Move"), planned("b")},
         {"-1..1"}},
        {"the last item goes",
         {heading("Move"), planned("a"), planned("b")},
         {heading("Move"), planned("a")},
         {"-2..2"}},
        {"a confirmation shows anew",
         {heading("Skip"), skipped("a"), skipped("b")},
         {heading("Skip"), skipped("a", true), skipped("b")},
         {"~1..1"}},
        {"a heading takes another place as its section above goes",
         {heading("Move"), planned("a"), heading("Skip", false), skipped("b")},
         {heading("Skip"), skipped("b")},
         {"-0..1", "~0..0"}},
        {"an item moves from one section to the other",
         {heading("Move"), planned("a"), heading("Skip", false), skipped("b"), skipped("c")},
         {heading("Move"), planned("a"), planned("b"), heading("Skip", false), skipped("c")},
         {"-2..3", "+2..3"}},
        {"everything differs",
         {heading("Move"), planned("a")},
         {heading("Skip"), skipped("b")},
         {"-0..1", "+0..1"}},
        {"the first rows", {}, {heading("Move"), planned("a")}, {"+0..1"}},
        {"the last rows go", {heading("Move"), planned("a")}, {}, {"-0..1"}},
        {"nothing differs", {heading("Move"), planned("a")}, {heading("Move"), planned("a")}, {}},
        {"the same item twice", {planned("a"), planned("a")}, {planned("a")}, {"-1..1"}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        CleanupRowModel model;
        model.setRows(change.before);
        // Attached after the first rows are set, so that filling the model is not among the
        // recorded events.
        testing::ReportedRowChanges reported(model);
        model.setRows(change.after);
        EXPECT_EQ(reported.events, change.reported);
        // The signals alone could be right while the content is wrong, so the final rows are
        // compared as well.
        EXPECT_EQ(model.rows(), change.after);
    }
}

TEST(CleanupRowModelTest, ARowThatStaysKeepsItsIndexAlive) {
    CleanupRowModel model;
    model.setRows({heading("Move"), planned("a"), planned("b"), planned("c")});
    // Points at b in row 2. Removing a above it must shift the index to row 1; a model reset would
    // leave it invalid.
    const QPersistentModelIndex current = model.index(2);
    model.setRows({heading("Move"), planned("b"), planned("c")});
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.row(), 1);
    EXPECT_EQ(current.data().toString(), "b");
}

} // namespace
} // namespace sorvik
