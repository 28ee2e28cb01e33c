/*
 * Checks the table model by giving it small hand-built snapshots and reading back names, sizes,
 * cell texts and roles. Rows are written in a short form, turned into file nodes whose ids count
 * up from 1, and handed over by address with setSnapshot, so a snapshot has to stay alive while
 * its rows are read. Sort keys are then set directly or through sort, and the order shown is
 * compared with the one expected. The last tests watch a selection and the model's change signals
 * while one snapshot replaces another.
 */
#include "ReportedRowChanges.hpp"
#include "ShownToolTip.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Explorer/NodeTableModel.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

// The defaults let a case name just the fields it is about. An explicit {} does not bring a
// default back, though: for modified it would mean no date, not 1000.
struct Row {
    std::string name;
    std::int64_t allocated = 0;
    std::optional<std::int64_t> logical{}; // the allocated size when none
    FileCategory category = FileCategory::unknown;
    SafetyLevel safety = SafetyLevel::unknown;
    std::optional<double> modified = 1000;
    std::int64_t items = 1;
};

// The path under /Users/ann/ is what the review set is searched for, so a test that marks a row
// has to insert that whole path. With 4096 allocated and 1000 logical, byteSize is 1000 and
// allocatedByteSize 4096; without a logical size both get the allocated one.
FileNode node(std::uint32_t id, const Row& row) {
    FileNode made;
    made.id = NodeID(id);
    made.parentID = NodeID::root;
    made.url = "/Users/ann/" + row.name;
    made.name = row.name;
    made.byteSize = row.logical.value_or(row.allocated);
    made.allocatedByteSize = row.allocated;
    made.fileCount = row.items;
    // A row without a date leaves modifiedAt unset. The cell then shows a dash, while sorting
    // treats the row as if its date were 0.
    if (row.modified)
        made.modifiedAt = Date{*row.modified};
    made.compactClassification.category = row.category;
    made.compactClassification.safety = row.safety;
    made.depth = 1;
    return made;
}

// Numbers the nodes 1, 2, 3 in the order given, so NodeID(2) is the second row written. A negative
// focusSize means the sum of the allocated sizes, 400 for rows of 100 and 300; zero counts as a
// given size and makes an empty folder.
ExplorerSnapshot snapshotOf(const std::vector<Row>& rows, std::int64_t focusSize = -1) {
    ExplorerSnapshot snapshot;
    snapshot.focus.id = NodeID::root;
    snapshot.focus.kind = NodeKind::directory;
    std::int64_t total = 0;
    std::uint32_t id = 1;
    for (const auto& row : rows) {
        snapshot.rows.push_back(node(id++, row));
        total += row.allocated;
    }
    snapshot.focus.byteSize = focusSize >= 0 ? focusSize : total;
    snapshot.focus.allocatedByteSize = snapshot.focus.byteSize;
    return snapshot;
}

struct NodeTableModelTest : ::testing::Test {
    // Comes first so that the locale and time zone are fixed before anything is formatted: the
    // expected "1,234" and "Jan 1, 2001" depend on both.
    IcuDefaults icu{"en_US", "UTC"};
    std::set<std::string> review;
    // Looks into review through this, so a path inserted after construction is still found. review
    // is declared before the model and therefore outlives it.
    NodeTableModel model{[this](const std::string& path) { return review.contains(path); }};

    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.push_back(model.row(row).node->name);
        return shown;
    }
    QString text(int row, NodeTableModel::Column column, int role = Qt::DisplayRole) const {
        return model.data(model.index(row, column), role).toString();
    }
};

TEST_F(NodeTableModelTest, ShowsSevenColumnsOfWhichAllButShareSort) {
    const std::vector<QString> titles{"Name", "Size", "Share", "Category", "Safety", "Modified", "Items"};
    ASSERT_EQ(model.columnCount(), 7);
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), titles[column]);
        // Share is column 2. The loop casts plain numbers to columns, so the enum has to keep the
        // order of the titles above.
        EXPECT_EQ(NodeTableModel::isSortable(static_cast<NodeTableModel::Column>(column)), column != 2);
        EXPECT_LE(NodeTableModel::minimumWidth(static_cast<NodeTableModel::Column>(column)),
                  NodeTableModel::idealWidth(static_cast<NodeTableModel::Column>(column)));
    }
    const auto snapshot = snapshotOf({{"a", 100}, {"b", 300}});
    model.setSnapshot(&snapshot);
    const auto before = model.sortOrder();
    // A sort by Share has to leave the keys as they were: b with 300 stays above a with 100 by the
    // initial descending size.
    model.sort(NodeTableModel::share, Qt::AscendingOrder);
    EXPECT_EQ(model.sortOrder(), before);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(NodeTableModelTest, EachColumnSortsStablyAndEarlierKeysBreakTies) {
    // The snapshot's order, which every tie falls back to: c, a, B, é, d.
    const auto snapshot = snapshotOf({
        {"c", 200, {}, FileCategory::caches, SafetyLevel::safe, 30, 5},
        {"a", 100, {}, FileCategory::logs, SafetyLevel::protected_, std::nullopt, 1},
        {"B", 200, {}, FileCategory::caches, SafetyLevel::reviewRequired, 10, 20},
        {"é", 50, {}, FileCategory::documents, SafetyLevel::safe, 20, 1},
        {"d", 300, {}, FileCategory::logs, SafetyLevel::lowRisk, 30, 3},
    });
    model.setSnapshot(&snapshot);
    using C = NodeTableModel::Column;
    struct Case {
        const char* what;
        std::vector<NodeTableModel::SortKey> order;
        std::vector<std::string> names;
    };
    // For the initial order, d has 300, c and B 200 each, a 100 and é 50; c precedes B because the
    // snapshot lists it first. By category, c and B are caches, é documents, a and d logs. With
    // name descending as the second key d passes a, while c stays before B, since lower case
    // letters have the higher code points.
    const Case cases[] = {
        {"initially size descending, ties in snapshot order",
         NodeTableModel::initialSortOrder(),
         {"d", "c", "B", "a", "é"}},
        {"names in code-point order, upper case first",
         {{C::name, Qt::AscendingOrder}},
         {"B", "a", "c", "d", "é"}},
        {"size ascending", {{C::size, Qt::AscendingOrder}}, {"é", "a", "c", "B", "d"}},
        {"category by display name, ties in snapshot order",
         {{C::category, Qt::AscendingOrder}},
         {"c", "B", "é", "a", "d"}},
        {"category, then name descending",
         {{C::category, Qt::AscendingOrder}, {C::name, Qt::DescendingOrder}},
         {"c", "B", "é", "d", "a"}},
        {"safety from safe to protected", {{C::safety, Qt::AscendingOrder}}, {"c", "é", "d", "B", "a"}},
        {"modified descending, none as the reference date",
         {{C::modified, Qt::DescendingOrder}},
         {"c", "d", "é", "B", "a"}},
        {"items descending", {{C::items, Qt::DescendingOrder}}, {"B", "c", "d", "a", "é"}},
    };
    // The cases share one model, so a tie has to go back to the snapshot and not to the order
    // shown before: sorting by name leaves B above c, yet the size case after it expects c above B
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model.setSortOrder(c.order);
        EXPECT_EQ(names(), c.names);
    }
}

TEST_F(NodeTableModelTest, NamesSortWholeBeyondTheirFirstBytesAndDatesBeforeTheReferenceFirst) {
    // Names alike in their first eight bytes and more, one that ends where another goes on, and two
    // alike in full, which the size then orders; dates before the reference date are negative.
    const auto snapshot = snapshotOf({
        {"library-cache-b", 10, {}, {}, {}, 5},
        {"library-cache-a", 20, {}, {}, {}, -0.0},
        {"library-", 30, {}, {}, {}, -100.5},
        {"library-cache", 40, {}, {}, {}, 0},
        {"librarx", 50, {}, {}, {}, -3},
        {"library-cache-a", 60, {}, {}, {}, 2e9},
    });
    model.setSnapshot(&snapshot);
    using C = NodeTableModel::Column;
    // Two rows have the same name, so the allocated sizes, which all differ, tell the rows apart.
    const auto sizes = [&] {
        std::vector<std::int64_t> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.push_back(*model.row(row).node->allocatedByteSize);
        return shown;
    };
    struct Case {
        const char* what;
        NodeTableModel::SortKey key;
        std::vector<std::int64_t> sizes;
    };
    // By name, librarx leads because its seventh byte, x, is below y. library- is the beginning of
    // the names left and goes next, then library-cache, the two ending in -a, and the one ending
    // in -b. By date, -100.5 and -3 precede the two zeros, then come 5 and 2e9.
    const Case cases[] = {
        {"names ascending, equal names largest first",
         {C::name, Qt::AscendingOrder},
         {50, 30, 40, 60, 20, 10}},
        {"names descending, equal names largest first",
         {C::name, Qt::DescendingOrder},
         {10, 60, 20, 40, 30, 50}},
        {"dates ascending, both zeros alike", {C::modified, Qt::AscendingOrder}, {30, 50, 40, 20, 10, 60}},
        {"dates descending", {C::modified, Qt::DescendingOrder}, {60, 10, 40, 20, 50, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second key keeps its own direction when the first is reversed, so 60 precedes 20 in
        // both name cases, and 40 precedes 20 for the equal zeros. Without it both ties would fall
        // to the snapshot's order, which has 20 first.
        model.setSortOrder({c.key, {C::size, Qt::DescendingOrder}});
        EXPECT_EQ(sizes(), c.sizes);
    }
}

TEST_F(NodeTableModelTest, SortingAColumnPutsItFirstAndKeepsTheOthersAsTieBreakers) {
    const auto snapshot = snapshotOf({{"x", 100, {}, FileCategory::caches},
                                      {"y", 300, {}, FileCategory::logs},
                                      {"z", 200, {}, FileCategory::caches}});
    model.setSnapshot(&snapshot);
    // Category goes ahead of the initial size key, which now orders the caches: z with 200, then x
    // with 100. y is the largest but comes last, being in logs.
    model.sort(NodeTableModel::category, Qt::AscendingOrder);
    using C = NodeTableModel::Column;
    EXPECT_EQ(model.sortOrder(), (std::vector<NodeTableModel::SortKey>{{C::category, Qt::AscendingOrder},
                                                                       {C::size, Qt::DescendingOrder}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"z", "x", "y"}));
    // A column already among the keys is moved and not added twice: the descending size key goes
    // and an ascending one takes the first place. The sizes 100, 200 and 300 then give x, z, y.
    model.sort(NodeTableModel::size, Qt::AscendingOrder);
    EXPECT_EQ(model.sortOrder(), (std::vector<NodeTableModel::SortKey>{{C::size, Qt::AscendingOrder},
                                                                       {C::category, Qt::AscendingOrder}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"x", "z", "y"}));
}

TEST_F(NodeTableModelTest, CellsShowSizeInModeShareDatesAndCounts) {
    // The folder's size is given as 8192 instead of summed, which makes the shares 4096 / 8192 =
    // 0.5 and 1024 / 8192 = 0.125. The undated row has no logical size, so it shows 1024 in both
    // size modes.
    const auto snapshot =
        snapshotOf({{"big", 4096, 1000, FileCategory::caches, SafetyLevel::safe, 0, 1234},
                    {"undated", 1024, {}, FileCategory::logs, SafetyLevel::safe, std::nullopt}},
                   8192);
    model.setSnapshot(&snapshot);
    EXPECT_EQ(text(0, NodeTableModel::name), "big");
    EXPECT_EQ(text(0, NodeTableModel::size), DisplayFormat::bytes(4096));
    EXPECT_EQ(text(0, NodeTableModel::share, Qt::AccessibleTextRole), "50 percent");
    EXPECT_DOUBLE_EQ(
        model.data(model.index(0, NodeTableModel::share), NodeTableModel::fractionRole).toDouble(), 0.5);
    EXPECT_EQ(text(0, NodeTableModel::category), "Caches");
    EXPECT_EQ(text(0, NodeTableModel::safety), "Safe to remove");
    // A date of 0 is a real date and is shown as one. In a time zone west of UTC the same instant
    // would still fall in the year 2000.
    EXPECT_EQ(text(0, NodeTableModel::modified), "Jan 1, 2001");
    EXPECT_EQ(text(0, NodeTableModel::items), "1,234");
    EXPECT_EQ(text(1, NodeTableModel::modified), "—");
    // The share is 12.5 percent, which is read out as 12.
    EXPECT_EQ(text(1, NodeTableModel::share, Qt::AccessibleTextRole), "12 percent");

    // Logical sizes are shown, yet the rows stay sorted by the size on disk.
    model.setSizeMode(SizeMode::logical);
    // The shown sizes are now 1000 and 1024, so a descending sort by them would put undated first.
    EXPECT_EQ(text(0, NodeTableModel::size), DisplayFormat::bytes(1000));
    EXPECT_EQ(text(1, NodeTableModel::size), DisplayFormat::bytes(1024));
    EXPECT_EQ(names(), (std::vector<std::string>{"big", "undated"}));
}

TEST_F(NodeTableModelTest, AnEmptyFolderGivesEveryRowAnEmptyShare) {
    const auto snapshot = snapshotOf({{"zero", 0}, {"also", 0}}, 0);
    model.setSnapshot(&snapshot);
    // The total of an empty folder is 1 and not 0, which leaves a share something to divide by: 0
    // / 1 is 0, where 0 / 0 is not a number.
    EXPECT_EQ(model.total(), 1);
    EXPECT_EQ(text(0, NodeTableModel::share, Qt::AccessibleTextRole), "0 percent");
    EXPECT_EQ(model.data(model.index(1, NodeTableModel::share), NodeTableModel::fractionRole).toDouble(),
              0.0);
}

TEST_F(NodeTableModelTest, SafetyComesFromThePassThenTheVerdictThenTheCompactClassification) {
    // The falling sizes make the shown rows match the indexes in snapshot.rows, which the lines
    // below rely on.
    auto snapshot = snapshotOf({{"passed", 300, {}, FileCategory::caches, SafetyLevel::safe},
                                {"judged", 200, {}, FileCategory::caches, SafetyLevel::safe},
                                {"compact", 100, {}, FileCategory::caches, SafetyLevel::lowRisk}});
    ClassificationResult::Fields fields;
    fields.safetyLevel = SafetyLevel::highRisk;
    // The first row gets all three sources, the second a verdict over its compact level, and the
    // third its compact level alone, so each step of the order is tested against the one below it.
    snapshot.rows[1].classification = ClassificationResult(fields);
    snapshot.rows[0].classification = ClassificationResult(fields);
    snapshot.effectiveSafety.emplace(snapshot.rows[0].id, SafetyLevel::protected_);
    model.setSnapshot(&snapshot);
    EXPECT_EQ(model.row(0).safety, SafetyLevel::protected_);
    EXPECT_EQ(model.row(1).safety, SafetyLevel::highRisk);
    EXPECT_EQ(model.row(2).safety, SafetyLevel::lowRisk);
}

TEST_F(NodeTableModelTest, NamesInTheReviewAreMarkedAndTooltipsShowNamesExactly) {
    // The sizes fix the rows: the odd name at 0, plain at 1, the name with an ampersand at 2.
    const auto snapshot = snapshotOf(
        {{testing::oddName.toStdString(), 300}, {"plain", 100}, {testing::ampersandName.toStdString(), 50}});
    review.insert("/Users/ann/plain");
    model.setSnapshot(&snapshot);
    // Qt may take a tool tip for rich text and read markup into a name, so what is compared is the
    // text as shown, not the role's raw string.
    EXPECT_EQ(testing::shownToolTip(text(0, NodeTableModel::name, Qt::ToolTipRole)), testing::oddName);
    EXPECT_EQ(testing::shownToolTip(text(2, NodeTableModel::name, Qt::ToolTipRole)), testing::ampersandName);
    EXPECT_EQ(testing::shownToolTip(text(1, NodeTableModel::name, Qt::ToolTipRole)),
              "plain\nIn cleanup review");
    EXPECT_FALSE(model.data(model.index(0, NodeTableModel::name), NodeTableModel::inReviewRole).toBool());
    EXPECT_TRUE(model.data(model.index(1, NodeTableModel::name), NodeTableModel::inReviewRole).toBool());
    EXPECT_EQ(text(1, NodeTableModel::name, Qt::AccessibleTextRole), "plain, In cleanup review");
}

TEST_F(NodeTableModelTest, TheSelectionFollowsItsNodeThroughSortsAndNewSnapshots) {
    auto snapshot = snapshotOf({{"a", 300}, {"b", 200}, {"c", 100}});
    model.setSnapshot(&snapshot);
    QItemSelectionModel selection(&model);
    // A selection model holds persistent indexes, so the selection follows b just as far as the
    // model updates those indexes when it moves rows.
    selection.select(model.index(*model.rowOf(NodeID(2)), 0), QItemSelectionModel::Select);
    model.sort(NodeTableModel::size, Qt::AscendingOrder);
    ASSERT_EQ(selection.selectedIndexes().size(), 1);
    EXPECT_EQ(selection.selectedIndexes().front().row(), 1);

    // A new snapshot in which b grew keeps the order's keys and b's selection.
    auto grown = snapshotOf({{"a", 300}, {"b", 900}, {"c", 100}});
    // The address stays the same and the contents change, so the model has to read the rows again
    // even when it is given the pointer it already had. b with 900 then moves from row 1 to row 2,
    // behind c with 100 and a with 300.
    snapshot = grown;
    model.setSnapshot(&snapshot);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
    ASSERT_EQ(selection.selectedIndexes().size(), 1);
    EXPECT_EQ(selection.selectedIndexes().front().row(), 2);

    // Without its node the selection goes.
    auto without = snapshotOf({{"a", 300}});
    // The row of a is still there, and the selection must not pass to it.
    model.setSnapshot(&without);
    EXPECT_TRUE(selection.selectedIndexes().isEmpty());
    model.setSnapshot(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

// A layout change may move rows but never change their count: a new snapshot with as many rows is
// one, a snapshot with another count resets the rows.
TEST_F(NodeTableModelTest, ANewSnapshotChangesTheRowCountOnlyOutsideALayoutChange) {
    // Watches the model from before the first snapshot and ends the run at the first signal or
    // index that breaks Qt's rules for models.
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto three = snapshotOf({{"a", 300}, {"b", 200}, {"c", 100}});
    auto grown = snapshotOf({{"a", 300}, {"b", 900}, {"c", 100}});
    auto two = snapshotOf({{"a", 300}, {"b", 200}});
    struct Case {
        const char* what;
        const ExplorerSnapshot* snapshot;
        std::vector<std::string> reported;
    };
    // Each case starts from the rows the one before it left, so their order matters: the counts go
    // 0 to 3, 3 to 3, 3 to 2, 2 to 0 and 0 to 0. The two steps with equal counts are the layout
    // changes.
    const std::vector<Case> cases{
        {"the first rows", &three, {"reset"}}, {"as many rows", &grown, {"layout"}},
        {"fewer rows", &two, {"reset"}},       {"no rows", nullptr, {"reset"}},
        {"still none", nullptr, {"layout"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that its events come from this one setSnapshot call.
        testing::ReportedRowChanges reported(model);
        model.setSnapshot(c.snapshot);
        EXPECT_EQ(reported.events, c.reported);
        EXPECT_EQ(model.rowCount(), c.snapshot ? std::ssize(c.snapshot->rows) : 0);
    }
}

} // namespace
} // namespace sorvik
