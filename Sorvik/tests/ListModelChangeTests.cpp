// The review's and the explorer's list models announce exactly what changed when their rows are given
// anew: an item that comes or goes is an inserted or removed row, an item shown anew a changed row,
// and nothing resets the model, so that a view keeps its place, selection and open rows. Qt's model
// tester watches every change.
#include "ReportedRowChanges.hpp"
#include "Sorvik/Cleanup/OperationListModel.hpp"
#include "Sorvik/Explorer/SearchResultsModel.hpp"
#include "Sorvik/Review/ApplicationListModel.hpp"
#include "Sorvik/Review/DuplicateRowModel.hpp"
#include "Sorvik/Review/SuggestionRowModel.hpp"
#include "Sorvik/Review/UninstallItemModel.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"

#include <QAbstractItemModelTester>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

// Rows named by letters: one letter is one item, and its capital shows the same item anew.
struct Change {
    const char* what;
    std::string before;
    std::string after;
    std::vector<std::string> reported;
};

const std::vector<Change> changes{
    {"one item comes between two", "ac", "abc", {"+1..1"}},
    {"one item goes", "abc", "ac", {"-1..1"}},
    {"the first rows", "", "ab", {"+0..1"}},
    {"the last rows go", "ab", "", {"-0..1"}},
    {"an item is shown anew", "abc", "aBc", {"~1..1"}},
    {"one goes and the last is shown anew", "abc", "aC", {"-1..1", "~1..1"}},
    {"nothing differs", "ab", "ab", {}},
    {"everything differs", "ab", "cd", {"-0..1", "+0..1"}},
};

std::string path(char letter) {
    return std::string("/home/ann/") + static_cast<char>(std::tolower(letter)) + ".bin";
}

bool shownAnew(char letter) {
    return std::isupper(letter) != 0;
}

// Sets each case's rows before and after on a new model, and compares what it reported.
template <class Model, class Row>
void expectChanges(const std::function<Row(char)>& make,
                   const std::function<void(Model&, std::vector<Row>)>& set) {
    const auto rows = [&](const std::string& letters) {
        std::vector<Row> made;
        for (const auto letter : letters)
            made.push_back(make(letter));
        return made;
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        set(model, rows(change.before));
        testing::ReportedRowChanges reported(model);
        set(model, rows(change.after));
        EXPECT_EQ(reported.events, change.reported);
        EXPECT_EQ(model.rows(), rows(change.after));
    }
}

TEST(ListModelChangeTest, SuggestionRows) {
    expectChanges<SuggestionRowModel, SuggestionRow>(
        [](char letter) {
            return SuggestionRow{SuggestionRow::Candidate{
                std::make_shared<const CleanupCandidate>(testing::candidate(path(letter))), shownAnew(letter),
                std::nullopt}};
        },
        [](SuggestionRowModel& model, std::vector<SuggestionRow> rows) { model.setRows(std::move(rows)); });
}

TEST(ListModelChangeTest, DuplicateRows) {
    expectChanges<DuplicateRowModel, DuplicateRow>(
        [](char letter) {
            DuplicateCopy copy;
            copy.url = path(letter);
            return DuplicateRow{
                DuplicateRow::Copy{std::make_shared<const DuplicateGroup>(), copy, false, shownAnew(letter)}};
        },
        [](DuplicateRowModel& model, std::vector<DuplicateRow> rows) { model.setRows(std::move(rows)); });
}

TEST(ListModelChangeTest, UninstallItems) {
    expectChanges<UninstallItemModel, UninstallItemRow>(
        [](char letter) {
            UninstallItemRow row;
            row.item.leftover.url = path(letter);
            row.ticked = shownAnew(letter);
            return row;
        },
        [](UninstallItemModel& model, std::vector<UninstallItemRow> rows) {
            model.setRows(std::move(rows));
        });
}

TEST(ListModelChangeTest, Applications) {
    expectChanges<ApplicationListModel, InstalledApplication>(
        [](char letter) {
            const std::string id(1, static_cast<char>(std::tolower(letter)));
            return InstalledApplication(id + ".desktop", id, shownAnew(letter) ? "2.0" : "1.0",
                                        "/usr/share/applications/" + id + ".desktop");
        },
        [](ApplicationListModel& model, std::vector<InstalledApplication> rows) {
            model.setApplications(std::move(rows));
        });
}

TEST(ListModelChangeTest, CleanupOperations) {
    expectChanges<OperationListModel, CleanupOperation>(
        [](char letter) {
            CleanupOperation operation;
            operation.id =
                Uuid(std::array<std::uint8_t, 16>{static_cast<std::uint8_t>(std::tolower(letter))});
            operation.state =
                shownAnew(letter) ? CleanupOperationState::completed : CleanupOperationState::running;
            return operation;
        },
        [](OperationListModel& model, std::vector<CleanupOperation> rows) {
            model.setOperations(std::move(rows));
        });
}

TEST(ListModelChangeTest, SearchResults) {
    expectChanges<SearchResultsModel, FileNode>(
        [](char letter) {
            FileNode node;
            node.id = NodeID(static_cast<std::uint32_t>(std::tolower(letter)));
            node.name = path(letter);
            node.byteSize = shownAnew(letter) ? 2000 : 1000;
            return node;
        },
        [](SearchResultsModel& model, std::vector<FileNode> rows) { model.setResults(std::move(rows)); });
}

// Open details belong to the candidate: they stay with it as rows come and go above it.
TEST(ListModelChangeTest, ASuggestionKeepsItsOpenDetailsAsRowsComeAndGo) {
    const auto row = [](char letter) {
        return SuggestionRow{SuggestionRow::Candidate{
            std::make_shared<const CleanupCandidate>(testing::candidate(path(letter))), false, std::nullopt}};
    };
    SuggestionRowModel model;
    model.setRows({row('a'), row('b'), row('c')});
    model.toggleExpanded(2);
    const QPersistentModelIndex open = model.index(2);
    model.setRows({row('b'), row('c')});
    ASSERT_TRUE(open.isValid());
    EXPECT_EQ(open.row(), 1);
    EXPECT_TRUE(model.isExpanded(1));
    model.setRows({row('b')});
    model.setRows({row('b'), row('c')});
    EXPECT_FALSE(model.isExpanded(1));
}

} // namespace
} // namespace sorvik
