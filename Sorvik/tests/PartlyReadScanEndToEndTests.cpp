// A scan that listed a folder's names but could not examine its entries, restored at launch: the
// folder and the folders holding it read as read in part wherever an unreadable folder does, the
// folder's inspector claims nothing about its age or activity, and Diagnostics names its entries.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "RestoredScanLaunch.hpp"
#include "Sorvik/App/MainWindow.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Components/DisclosureCard.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Explorer/ExplorerHeader.hpp"
#include "Sorvik/Explorer/ExplorerView.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "Sorvik/Explorer/SearchResultsList.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace sorvik {
namespace {

// The note on the folder whose own entries could not be examined; the one below belongs to the
// folders above it. Tests compare the whole text, so the dash and the letter case count.
const QString partly = "Partially scanned — Permission denied";
const QString holds = "Holds a folder not read whole — Permission denied";

// The base launches the app over a home with a stored scan of this kind and provides application,
// window(), node() and home. The helpers below bring one part of the window on show and wait until
// it is ready before returning it. They throw rather than assert, because GoogleTest's fatal
// assertions need a function that returns void; an exception that leaves the test body is reported
// as a failure of that test.
struct PartlyReadScanEndToEnd : testing::RestoredScanLaunch<testing::partlyReadHome> {
    PartlyReadScanEndToEnd() : RestoredScanLaunch("PartlyReadEndToEnd") {}

    NodeTableView& shownTable() {
        application->model().explorer().setMode(ExplorerMode::list);
        auto* table = window().findChild<NodeTableView*>();
        // A visible table can still be empty, so its rows are awaited as well, for no longer than
        // testing::patience.
        if (!table || !QTest::qWaitFor([&] { return table->isVisible() && table->model()->rowCount() > 0; },
                                       testing::patience))
            throw std::runtime_error("the list does not show");
        return *table;
    }

    // The inspector's page on the node, its cards open.
    QWidget& inspected(NodeID id) {
        auto& model = application->model();
        model.selectNode(id);
        model.setShowInspector(true);
        auto* panel = window().findChild<NodeInspectorView*>();
        // Waits for both the state and the node's id, since the panel may still show the page of
        // the node selected before. The model's node is read only once the panel is in the verdict
        // state.
        if (!panel || !QTest::qWaitFor(
                          [&] {
                              return panel->state() == NodeInspectorView::State::verdict &&
                                     model.inspector().node()->id == id;
                          },
                          testing::patience))
            throw std::runtime_error("the inspector does not show the node");
        QTest::qWait(50);
        for (auto* card : panel->widget()->findChildren<DisclosureCard*>())
            card->setExpanded(true);
        return *panel->widget();
    }

    // The map's card over the named tile of the focused folder.
    MapHoverCard& hoverCardOver(std::string_view name) {
        application->model().explorer().setMode(ExplorerMode::map);
        auto* map = window().findChild<StorageMapView*>();
        // Searches anew on each call, as the map may lay out its tiles again during the wait; the
        // result points into the map's own list, so it is not kept. It must not run before the
        // null check on map, which the wait condition below sees to.
        const auto tile = [&]() -> const PlacedTile* {
            const auto found = std::ranges::find_if(
                map->placedTiles(), [&](const PlacedTile& placed) { return placed.tile->name == name; });
            return found == map->placedTiles().end() ? nullptr : &*found;
        };
        if (!map || !QTest::qWaitFor([&] { return map->isVisible() && tile(); }, testing::patience))
            throw std::runtime_error("the map shows no such tile");
        // The tile is looked up once more so that the mouse goes to its present place, in the
        // map's own coordinates.
        QTest::mouseMove(map, tile()->rect.center().toPoint());
        if (!QTest::qWaitFor([&] { return map->hoverCard().isVisible(); }, 2000))
            throw std::runtime_error("no card over the tile");
        return map->hoverCard();
    }
};

// Takes in labels at any depth, hidden ones too, so a check that a phrase is absent covers the
// whole page.
QStringList labelTexts(const QWidget& page) {
    QStringList texts;
    for (const auto* label : page.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Its row, its tile, its inspector, a search and its header read its size and its count as lower
// bounds, the count taking in the letters it listed but could not examine, with the state and the
// reason; the inspector says why its contents are not all known and, though the folder changed
// today, claims nothing about when anything inside it changed.
TEST_F(PartlyReadScanEndToEnd, TheFolderReadsAsReadInPartEverywhere) {
    auto& model = application->model();
    model.revealInExplorer(node(testing::letters), AppSection::explorer);
    auto& rows = shownTable().tableModel();
    // Waits for the row because the table may still list another folder. The row number is then
    // fixed, and the cells below are read from it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rows.rowOf(node(testing::letters)).has_value(); }, testing::patience));
    const auto row = *rows.rowOf(node(testing::letters));
    const auto cell = [&](NodeTableModel::Column column, int role = Qt::DisplayRole) {
        return rows.index(row, column).data(role).toString();
    };
    EXPECT_EQ(cell(NodeTableModel::name, NodeTableModel::stateNoteRole), partly);
    EXPECT_TRUE(cell(NodeTableModel::size).startsWith("At least "))
        << cell(NodeTableModel::size).toStdString();
    // Built from the fixture's own list of names, so the expected count follows it if letters are
    // added.
    const QString listed = "At least " + QString::number(std::size(testing::letterNames));
    EXPECT_EQ(cell(NodeTableModel::items), listed) << "the letters it listed count";

    auto& page = inspected(node(testing::letters));
    EXPECT_TRUE(page.findChild<QLabel*>("inspectorSize")->text().startsWith("At least "));
    auto* state = page.findChild<SymbolLabel*>("inspectorScanState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), partly);
    auto* unknown = page.findChild<QLabel*>("inspectorUnknownContents");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->text().startsWith("Part of its contents is unknown: Sorvik could not examine some "
                                           "items in this folder"))
        << unknown->text().toStdString();
    // Exactly one match: the reason must be there, and no second label may repeat it.
    const auto texts = labelTexts(page);
    EXPECT_EQ(texts.filter("Part of its contents could not be read").size(), 1)
        << texts.join("\n").toStdString();
    // The filters narrow in turn: first the texts with "inside" in any letter case, then those of
    // them with "changed". None may be left, as the entries that were not examined could have
    // changed at any time.
    EXPECT_TRUE(texts.filter("inside", Qt::CaseInsensitive).filter("changed").isEmpty())
        << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.filter("Nothing inside").isEmpty());
    // With entries left unexamined the newest item cannot be known, so the row must be absent
    // rather than filled in.
    EXPECT_EQ(page.findChild<QWidget*>("inspectorRow.Newest item inside"), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("activelyUsedNotice"), nullptr);
    auto* items = page.findChild<QWidget*>("inspectorRow.Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->accessibleDescription(), listed);

    auto& card = hoverCardOver("Letters");
    EXPECT_EQ(card.captionLabel().text(), partly);
    EXPECT_TRUE(card.size().text().startsWith("At least "));

    model.explorer().setSearchText("Letters");
    SearchResultsList* results = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up on each try, since the results list may not exist until the search has
            // begun.
            results = window().findChild<SearchResultsList*>();
            return results && results->results().rowCount() > 0;
        },
        testing::patience));
    const auto found = results->results().index(0);
    EXPECT_EQ(found.data(SearchResultsModel::stateNoteRole).toString(), partly);
    EXPECT_TRUE(found.data(SearchResultsModel::sizeRole).toString().startsWith("At least "));

    model.explorer().setSearchText("");
    // Moves the explorer into the folder itself, so that the header sums up Letters and not the
    // folder holding it.
    model.explorer().focus(node(testing::letters), model.scan().tree(), model.settings().settings().sizeMode,
                           model.scan().treeRevision());
    auto* header = window().findChild<ExplorerView*>()->header();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The summary may hold no-break spaces, which are turned into plain ones before the
            // comparison.
            return header->summary().text().replace(QChar::Nbsp, ' ').endsWith(" · " + listed + " files");
        },
        testing::patience))
        << header->summary().text().toStdString();
}

// The folder holding it and the home read their totals as lower bounds with the reason, in the
// list, the header, the map's card and the inspector.
TEST_F(PartlyReadScanEndToEnd, TheFoldersHoldingItReadTheirTotalsAsLowerBounds) {
    auto& rows = shownTable().tableModel();
    // The explorer starts at the home folder, so Projects is one of its rows.
    const auto projects = rows.rowOf(node("Projects"));
    ASSERT_TRUE(projects);
    const auto cell = [&](NodeTableModel::Column column, int role = Qt::DisplayRole) {
        return rows.index(*projects, column).data(role).toString();
    };
    EXPECT_EQ(cell(NodeTableModel::name, NodeTableModel::stateNoteRole), holds);
    EXPECT_TRUE(cell(NodeTableModel::size).startsWith("At least "))
        << cell(NodeTableModel::size).toStdString();
    EXPECT_TRUE(cell(NodeTableModel::items).startsWith("At least "))
        << cell(NodeTableModel::items).toStdString();

    auto* header = window().findChild<ExplorerView*>()->header();
    const auto summary = header->summary().text().replace(QChar::Nbsp, ' ');
    // Both halves need their own "At least": "At least 12 KB · At least 1,234 files" matches,
    // while a bare count after the dot does not.
    EXPECT_TRUE(QRegularExpression("^At least [^·]+ · At least [0-9,]+ files$").match(summary).hasMatch())
        << summary.toStdString();
    ASSERT_NE(header->scanStateLabel(), nullptr);
    EXPECT_EQ(header->scanStateLabel()->text(), holds);

    auto& page = inspected(node("Projects"));
    EXPECT_TRUE(page.findChild<QLabel*>("inspectorSize")->text().startsWith("At least "));
    auto* state = page.findChild<SymbolLabel*>("inspectorScanState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), holds);
    auto* unknown = page.findChild<QLabel*>("inspectorUnknownContents");
    ASSERT_NE(unknown, nullptr);
    // The wording differs from that of the folder itself: here the unexamined items lie in a
    // folder inside, not directly in this one.
    EXPECT_TRUE(unknown->text().startsWith("Part of its contents is unknown: Sorvik could not examine some "
                                           "items of a folder inside it"))
        << unknown->text().toStdString();

    auto& card = hoverCardOver("Projects");
    EXPECT_EQ(card.captionLabel().text(), holds);
    EXPECT_TRUE(card.size().text().startsWith("At least "));
}

// The overview's totals leave the letters out, so they read as lower bounds; Diagnostics names
// each letter that could not be examined, in the folder read in part.
TEST_F(PartlyReadScanEndToEnd, TheOverviewReadsLowerBoundsAndDiagnosticsNamesTheFolder) {
    auto& model = application->model();
    model.setSection(AppSection::overview);
    auto& overview = testing::shownScreen<OverviewView>(*application);
    // The card is awaited as well as the screen, since storageCard() is null while there is no
    // summary to show.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return overview.isVisible() && overview.storageCard(); }, testing::patience));
    const auto& storage = *overview.storageCard();
    // The list holds pointers, because listing the tiles by value would copy widgets, which Qt
    // does not allow.
    for (const auto* tile : {&storage.scannedTile(), &storage.filesTile(), &storage.foldersTile()})
        EXPECT_TRUE(tile->value().startsWith("At least ")) << tile->value().toStdString();

    model.setSection(AppSection::diagnostics);
    auto& diagnostics = testing::shownScreen<DiagnosticsView>(*application);
    const auto& groups = diagnostics.scanNotes().rows();
    const auto denied = std::ranges::find_if(
        groups, [](const auto& row) { return row->kind() == ScanIssue::Kind::permissionDenied; });
    // Ends the test when there is no such group, because the iterator is read through further
    // down.
    ASSERT_NE(denied, groups.end());
    QStringList expected;
    for (const auto name : testing::letterNames)
        expected << QString::fromStdString(home + "/" + std::string(testing::letters) + "/" +
                                           std::string(name));
    // Only the shown lines are sorted, so letterNames has to stay in ascending order for the two
    // lists to agree. The sample must also name every letter, not a selection of them.
    auto shown = (*denied)->sampleLines();
    shown.sort();
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace sorvik
