// The whole application offscreen, in its own XDG folders: the sample home is scanned from the
// toolbar, the sidebar switches to the explorer, and then a double click on a folder's tile enters
// it and Escape comes back, or the list's rows are sorted and one is inspected and added to the
// review, all through synthesised input.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "ReadableNameWidth.hpp"
#include "RestoredScanLaunch.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/MainWindow.hpp"
#include "Sorvik/App/SidebarView.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Components/DisclosureCard.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Explorer/ExplorerHeader.hpp"
#include "Sorvik/Explorer/ExplorerModePicker.hpp"
#include "Sorvik/Explorer/ExplorerView.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "Sorvik/Explorer/NodeTableHeader.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "Sorvik/Explorer/SavedColumnWidths.hpp"
#include "Sorvik/Explorer/SearchResultsList.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "UnreadableScan.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The sample home scanned from the toolbar's menu, and the explorer picked in the sidebar.
struct ExplorerEndToEnd : ::testing::Test {
    const IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture{"ExplorerEndToEnd"};
    ScopedEnvironment variables;
    const std::shared_ptr<ScriptedFolderPanel> panel = std::make_shared<ScriptedFolderPanel>();
    std::unique_ptr<SorvikApp> application;
    std::string home;

    void SetUp() override {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        home = SampleHome::build(fixture, Date::now()).home().string();
        // The sample home is the launched application's home: its items are judged as the user's
        // own wherever the fixture lies (the temporary folder itself is a system root).
        variables.set("HOME", home);
        application = testing::launchedApp(panel);
        auto& app = *application;
        auto& window = app.mainWindow();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        testing::scanChosenFolder(app, *panel, home);

        auto* sidebar = this->sidebar();
        ASSERT_NE(sidebar, nullptr);
        auto& list = sidebar->list();
        const auto rows = list.findItems(title(AppSection::explorer), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(rows.front()).center());
        ASSERT_EQ(app.model().section(), AppSection::explorer);
    }

    SorvikApp& app() { return *application; }
    MainWindow& window() { return application->mainWindow(); }
    SidebarView* sidebar() { return window().findChild<SidebarView*>(); }

    void pickSection(AppSection section) {
        auto& list = sidebar()->list();
        // A row may carry its count after the title.
        const auto rows = list.findItems(title(section), Qt::MatchStartsWith);
        ASSERT_EQ(rows.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(rows.front()).center());
        ASSERT_EQ(app().model().section(), section);
    }

    StorageMapView* shownMap() {
        auto* map = window().findChild<StorageMapView*>();
        if (!map || !QTest::qWaitFor([&] { return map->isVisible() && !map->placedTiles().empty(); },
                                     testing::patience))
            return nullptr;
        return map;
    }

    // The breadcrumbs a user can see, root first, the focused folder marked with a star.
    std::vector<std::string> visibleCrumbs() {
        std::vector<std::string> names;
        auto* view = window().findChild<ExplorerView*>();
        if (!view || !view->header())
            return names;
        for (auto* crumb : view->header()->breadcrumbs())
            if (crumb->isVisible() && !crumb->visibleRegion().isEmpty())
                names.push_back(crumb->text().toStdString() + (crumb->isLast() ? "*" : ""));
        return names;
    }

    // Whether the breadcrumbs a user can see come to be these, once the event loop has shown and
    // laid out what changed.
    ::testing::AssertionResult crumbsAre(const std::vector<std::string>& expected) {
        std::vector<std::string> seen;
        if (QTest::qWaitFor([&] { return (seen = visibleCrumbs()) == expected; }, testing::patience))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the crumbs shown are " << ::testing::PrintToString(seen);
    }

    ExplorerHeader& header() { return *window().findChild<ExplorerView*>()->header(); }

    // The list of the folder scanned last beside the inspector, once a row of it is named `name`.
    NodeTableView* listBesideTheInspector(const std::string& name) {
        app().model().setShowInspector(true);
        app().model().explorer().setMode(ExplorerMode::list);
        const auto lists = [&](NodeTableView& table) {
            const auto& rows = table.tableModel();
            for (int row = 0; row < rows.rowCount(); ++row)
                if (rows.row(row).node->name == name)
                    return true;
            return false;
        };
        NodeTableView* table = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                table = window().findChild<NodeTableView*>();
                return table && table->isVisible() && lists(*table);
            },
            testing::patience);
        return shown && window().findChild<NodeInspectorView*>() ? table : nullptr;
    }

    // Whether the window comes to be laid out at that width: its detail column ending at its edge.
    bool laidOutAt(int width) {
        window().resize(width, 800);
        auto* detail = window().root().detail();
        return QTest::qWaitFor([&] {
            return window().width() == width &&
                   detail->mapTo(&window(), QPoint(detail->width(), 0)).x() == width;
        });
    }
};

const PlacedTile* tileNamed(const StorageMapView& map, std::string_view name) {
    const auto found = std::ranges::find_if(
        map.placedTiles(), [&](const PlacedTile& placed) { return placed.tile->name == name; });
    return found == map.placedTiles().end() ? nullptr : &*found;
}

TEST_F(ExplorerEndToEnd, ADoubleClickOnAFolderTileEntersItAndEscapeComesBack) {
    auto& app = this->app();
    auto& window = this->window();
    auto* map = window.findChild<StorageMapView*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return map->isVisible() && !map->placedTiles().empty(); }, testing::patience));
    auto& explorer = app.model().explorer();
    const auto root = explorer.focusID();

    // The largest folder that opens, double-clicked at its tile's centre.
    const auto folder = std::ranges::find_if(map->placedTiles(), [](const PlacedTile& placed) {
        return StorageMapView::isOpenable(*placed.tile);
    });
    ASSERT_NE(folder, map->placedTiles().end());
    const auto id = *folder->tile->identity.node;
    const auto name = folder->tile->name;
    QTest::mouseDClick(map, Qt::LeftButton, {}, folder->rect.center().toPoint());
    EXPECT_EQ(explorer.focusID(), id);
    ASSERT_TRUE(explorer.snapshot());
    EXPECT_EQ(explorer.snapshot()->focus.name, name);
    EXPECT_TRUE(map->hasFocus());

    QTest::keyClick(map, Qt::Key_Escape);
    EXPECT_EQ(explorer.focusID(), root);
    EXPECT_EQ(explorer.selectedID(), id);
    EXPECT_TRUE(std::ranges::any_of(map->placedTiles(), [&](const PlacedTile& placed) {
        return placed.tile->identity.node == id && map->flags(*placed.tile).isSelected;
    }));
}

TEST_F(ExplorerEndToEnd, AListRowSortedBySizeIsInspectedAndAddedToTheReview) {
    auto& window = this->window();
    auto* picker = window.findChild<ExplorerModePicker*>();
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(&picker->segment(ExplorerMode::list), Qt::LeftButton);
    auto* table = window.findChild<NodeTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible() && table->model()->rowCount() > 2; },
                                testing::patience));

    // The Size header turns the initial largest-first order around, and back.
    auto* header = table->horizontalHeader();
    const QPoint sizeHeader(header->sectionViewportPosition(NodeTableModel::size) + 10, header->height() / 2);
    auto& rows = table->tableModel();
    for (const auto order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeHeader);
        EXPECT_EQ(rows.sortOrder().front(), (NodeTableModel::SortKey{NodeTableModel::size, order}));
        for (int row = 1; row < rows.rowCount(); ++row)
            EXPECT_TRUE(order == Qt::AscendingOrder ? rows.row(row - 1).size() <= rows.row(row).size()
                                                    : rows.row(row - 1).size() >= rows.row(row).size());
    }

    // Down to the nearest folder that holds something the review may take, with double clicks on
    // the rows: the home's own folders are protected.
    const auto rowCentre = [&](int row) {
        return table->visualRect(rows.index(row, NodeTableModel::name)).center();
    };
    const auto& tree = *app().model().scan().tree();
    std::vector<FileNode> way;
    for (std::vector<std::vector<FileNode>> paths{{*tree.node(NodeID::root)}};
         way.empty() && !paths.empty();) {
        std::vector<std::vector<FileNode>> deeper;
        for (const auto& path : paths)
            for (const auto& child : tree.children(path.back().id)) {
                auto longer = path;
                longer.push_back(child);
                if (child.isEligibleForReview() && way.empty())
                    way = path;
                if (child.isContainer())
                    deeper.push_back(std::move(longer));
            }
        paths = std::move(deeper);
    }
    ASSERT_FALSE(way.empty());
    for (std::size_t step = 1; step < way.size(); ++step) {
        const auto row = rows.rowOf(way[step].id);
        ASSERT_TRUE(row) << way[step].name;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(*row));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowCentre(*row));
        ASSERT_EQ(app().model().explorer().focusID(), way[step].id);
    }
    EXPECT_EQ(rows.sortOrder().front(), (NodeTableModel::SortKey{NodeTableModel::size, Qt::DescendingOrder}));

    // The largest row that may go to the review, clicked.
    int picked = 0;
    while (picked < rows.rowCount() && (!rows.row(picked).node->isEligibleForReview() ||
                                        rows.row(picked).safety == SafetyLevel::protected_))
        ++picked;
    ASSERT_LT(picked, rows.rowCount());
    const auto id = rows.row(picked).node->id;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(picked));
    EXPECT_EQ(app().model().explorer().selectedID(), id);

    // The inspector shows that node's verdict.
    auto* inspector = window.findChild<NodeInspectorView*>();
    ASSERT_NE(inspector, nullptr);
    auto& controller = app().model().inspector();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.node() && controller.node()->id == id && controller.classification(); },
        testing::patience));
    ASSERT_EQ(inspector->state(), NodeInspectorView::State::verdict);
    const auto& verdict = *controller.classification();
    const auto text = [&](const char* name) { return inspector->widget()->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("inspectorName").toStdString(), rows.row(picked).node->name);
    QStringList path;
    for (const auto& part : verdict.categoryPath())
        path << QString::fromStdString(part);
    EXPECT_EQ(text("inspectorCategoryPath"), path.join(" › "));
    auto* badge =
        inspector->widget()->findChild<QWidget*>("inspectorRecommendation")->findChild<SafetyBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->level(), verdict.safetyLevel());
    EXPECT_EQ(text("inspectorExplanation").toStdString(),
              NodeInspectorView::firstSentence(verdict.explanation()));

    // Added from the inspector, it is counted on the sidebar's review row.
    ASSERT_EQ(sidebar()->badge(AppSection::review), 0);
    auto* add = inspector->widget()->findChild<QPushButton*>("inspectorAddToReview");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(sidebar()->badge(AppSection::review), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return inspector->widget()->findChild<QPushButton*>("inspectorRemoveFromReview") != nullptr; },
        2000));
}

// The path stays in the header through every way in and out of a folder, and each crumb focuses
// its own folder.
TEST_F(ExplorerEndToEnd, TheBreadcrumbsShowThePathAfterOpeningGoingBackAndASecondVisit) {
    auto* map = shownMap();
    ASSERT_NE(map, nullptr);
    auto& explorer = app().model().explorer();
    const auto root = explorer.snapshot()->focus.name;
    EXPECT_TRUE(crumbsAre({root + "*"}));

    // A double click on a tile opens its folder.
    const auto* library = tileNamed(*map, "Library");
    ASSERT_NE(library, nullptr);
    QTest::mouseDClick(map, Qt::LeftButton, {}, library->rect.center().toPoint());
    EXPECT_TRUE(crumbsAre({root, "Library*"}));

    // The context menu's "Open" goes one level further.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileNamed(*map, "Caches") != nullptr; }, testing::patience));
    const auto caches = tileNamed(*map, "Caches")->rect.center().toPoint();
    QContextMenuEvent secondary(QContextMenuEvent::Mouse, caches, map->mapToGlobal(caches));
    QCoreApplication::sendEvent(map, &secondary);
    ASSERT_NE(map->contextMenu(), nullptr);
    auto* open = map->contextMenu()->findChild<QAction*>("nodeMenu.open");
    ASSERT_NE(open, nullptr);
    map->contextMenu()->hide();
    open->trigger();
    EXPECT_TRUE(crumbsAre({root, "Library", "Caches*"}));

    // The middle crumb focuses its folder, Escape goes back to the root.
    ASSERT_EQ(header().breadcrumbs().size(), 3u);
    QTest::mouseClick(header().breadcrumbs()[1], Qt::LeftButton);
    EXPECT_EQ(explorer.snapshot()->focus.name, "Library");
    EXPECT_TRUE(crumbsAre({root, "Library*"}));
    map->setFocus();
    QTest::keyClick(map, Qt::Key_Escape);
    EXPECT_TRUE(crumbsAre({root + "*"}));

    // Another section and back: the root's path is still there, and so is a folder's in the list.
    pickSection(AppSection::suggestions);
    pickSection(AppSection::explorer);
    EXPECT_TRUE(crumbsAre({root + "*"}));
    app().model().explorer().setMode(ExplorerMode::list);
    auto* table = window().findChild<NodeTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible(); }, testing::patience));
    const auto row = table->tableModel().rowOf(*app().model().scan().tree()->nodeIDForPath(
        app().model().scan().tree()->path(NodeID::root).value() + "/Library"));
    ASSERT_TRUE(row);
    const auto centre = table->visualRect(table->tableModel().index(*row, NodeTableModel::name)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(crumbsAre({root, "Library*"}));
    QTest::mouseClick(header().breadcrumbs().front(), Qt::LeftButton);
    EXPECT_TRUE(crumbsAre({root + "*"}));
}

// Going up selects the folder left, and the inspector follows: it never keeps the item that was
// selected inside, whether the map or the list went up.
TEST_F(ExplorerEndToEnd, AfterGoingUpTheInspectorShowsTheFolderLeft) {
    auto* map = shownMap();
    ASSERT_NE(map, nullptr);
    auto& inspector = app().model().inspector();
    const auto& tree = *app().model().scan().tree();
    const auto home = tree.path(NodeID::root).value();
    const auto library = *tree.nodeIDForPath(home + "/Library");
    const auto caches = *tree.nodeIDForPath(home + "/Library/Caches");
    auto* panel = window().findChild<NodeInspectorView*>();
    ASSERT_NE(panel, nullptr);
    const auto inspected = [&](NodeID id) {
        return QTest::qWaitFor(
            [&] {
                const auto* name = panel->widget()->findChild<QLabel*>("inspectorName");
                return inspector.node() && inspector.node()->id == id && name &&
                       name->text().toStdString() == tree.node(id)->name;
            },
            testing::patience);
    };

    QTest::mouseDClick(map, Qt::LeftButton, {}, tileNamed(*map, "Library")->rect.center().toPoint());
    EXPECT_EQ(panel->state(), NodeInspectorView::State::placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileNamed(*map, "Caches") != nullptr; }, testing::patience));
    QTest::mouseClick(map, Qt::LeftButton, {}, tileNamed(*map, "Caches")->rect.center().toPoint());
    ASSERT_TRUE(inspected(caches));
    QTest::keyClick(map, Qt::Key_Escape);
    EXPECT_EQ(app().model().explorer().selectedID(), library);
    EXPECT_TRUE(inspected(library));

    app().model().explorer().setMode(ExplorerMode::list);
    auto* table = window().findChild<NodeTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible(); }, testing::patience));
    const auto centreOf = [&](NodeID id) {
        const auto row = table->tableModel().rowOf(id);
        return row ? table->visualRect(table->tableModel().index(*row, NodeTableModel::name)).center()
                   : QPoint(-1, -1);
    };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(library));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centreOf(library));
    ASSERT_EQ(app().model().explorer().focusID(), library);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(caches));
    ASSERT_TRUE(inspected(caches));
    QTest::keyClick(table, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(table->selection(), library);
    EXPECT_TRUE(inspected(library));
}

// In the list, Escape, Backspace and Alt+Up go up as on the map; the Go menu's "Enclosing Folder"
// does too, on a shortcut no other command takes, and only below the scan root.
TEST_F(ExplorerEndToEnd, TheListAndTheGoMenuGoUpToTheEnclosingFolder) {
    ASSERT_NE(shownMap(), nullptr);
    auto& explorer = app().model().explorer();
    const auto& tree = *app().model().scan().tree();
    const auto library = *tree.nodeIDForPath(tree.path(NodeID::root).value() + "/Library");
    explorer.setMode(ExplorerMode::list);
    auto* table = window().findChild<NodeTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible(); }, testing::patience));
    const auto openLibrary = [&] {
        const auto row = table->tableModel().rowOf(library);
        ASSERT_TRUE(row);
        const auto centre = table->visualRect(table->tableModel().index(*row, NodeTableModel::name)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        ASSERT_EQ(explorer.focusID(), library);
    };

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Escape, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Up, Qt::AltModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        openLibrary();
        QTest::keyClick(table, key, modifiers);
        EXPECT_EQ(explorer.focusID(), NodeID::root);
        EXPECT_EQ(table->selection(), library);
    }
    // At the root the keys change nothing.
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_EQ(explorer.focusID(), NodeID::root);

    auto* command = window().findChild<QAction*>("command.enclosingFolder");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), "Enclosing Folder");
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
    for (auto* other : window().findChildren<QAction*>()) {
        if (other == command)
            continue;
        EXPECT_NE(other->shortcut(), command->shortcut()) << other->objectName().toStdString();
    }
    EXPECT_FALSE(command->isEnabled());
    openLibrary();
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(explorer.focusID(), NodeID::root);
    EXPECT_EQ(app().model().inspector().node()->id, library);
    EXPECT_FALSE(command->isEnabled());
    pickSection(AppSection::suggestions);
    EXPECT_FALSE(command->isEnabled());
}

// The Name column takes the room the others leave; each other column shows its content whole (the
// Safety badge is not cut) until the user sets its width, which the list keeps in other folders, in
// the next list and at the next launch.
TEST_F(ExplorerEndToEnd, TheNameTakesTheSpareWidthAndTheWidthsSetAreRemembered) {
    ASSERT_NE(shownMap(), nullptr);
    // The list on show; one just left may still wait for its deletion.
    const auto shownTable = [&] {
        app().model().explorer().setMode(ExplorerMode::list);
        NodeTableView* shown = nullptr;
        [[maybe_unused]] const bool found = QTest::qWaitFor(
            [&] {
                for (auto* table : window().findChildren<NodeTableView*>())
                    if (table->isVisible() && table->model()->rowCount() > 2)
                        shown = table;
                return shown != nullptr;
            },
            testing::patience);
        return shown;
    };
    auto* table = shownTable();
    ASSERT_NE(table, nullptr);
    auto* header = table->horizontalHeader();
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    int others = 0;
    for (int column = 1; column < NodeTableModel::columns; ++column) {
        SCOPED_TRACE(column);
        others += header->sectionSize(column);
        for (int row = 0; row < table->model()->rowCount(); ++row)
            EXPECT_LE(table->itemDelegate()->sizeHint(option, table->model()->index(row, column)).width(),
                      header->sectionSize(column));
    }
    EXPECT_EQ(header->sectionSize(NodeTableModel::name), table->viewport()->width() - others);
    EXPECT_GE(header->sectionSize(NodeTableModel::name), NodeTableModel::minimumWidth(NodeTableModel::name));

    // The user widens the Size column.
    const int wider = header->sectionSize(NodeTableModel::size) + 47;
    header->resizeSection(NodeTableModel::size, wider);
    const auto saved = SavedColumnWidths::defaultPath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(saved); }, 5000));
    EXPECT_EQ(SavedColumnWidths(saved).load().at("size"), wider);
    const auto library = *app().model().scan().tree()->nodeIDForPath(
        app().model().scan().tree()->path(NodeID::root).value() + "/Library");
    table->openRow(library);
    EXPECT_EQ(header->sectionSize(NodeTableModel::size), wider);
    app().model().explorer().setMode(ExplorerMode::map);
    table = shownTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->horizontalHeader()->sectionSize(NodeTableModel::size), wider);

    // At the next launch, over the scan it restores.
    application.reset();
    application = testing::launchedApp();
    ASSERT_TRUE(testing::eventually([&] { return app().model().scan().tree() != nullptr; }));
    pickSection(AppSection::explorer);
    table = shownTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->horizontalHeader()->sectionSize(NodeTableModel::size), wider);
}

// Beside the inspector, down to the window's smallest width, the one its window manager is told, a
// long name keeps about fourteen characters: short of room, the Share bar and the Category give way
// first, and the Name keeps room for a readable name.
TEST_F(ExplorerEndToEnd, BesideTheInspectorTheNameKeepsAReadableWidthDownToTheSmallestWindow) {
    const QString longName = "a-very-long-name-of-a-recording-kept-here.flac";
    fixture.file((std::filesystem::relative(home, fixture.root()) / longName.toStdString()).string(),
                 4'000'000);
    testing::scanChosenFolder(app(), *panel, home);
    auto* table = listBesideTheInspector(longName.toStdString());
    ASSERT_NE(table, nullptr);
    auto* header = table->horizontalHeader();
    const auto option = testing::tableOption(*table);
    const auto widestCell = [&](NodeTableModel::Column column) {
        int widest = 0;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            widest = std::max(
                widest, table->itemDelegate()->sizeHint(option, table->model()->index(row, column)).width());
        return widest;
    };
    for (const int width : {1100, window().windowHandle()->minimumWidth()}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(laidOutAt(width));
        EXPECT_TRUE(testing::keepsNamesReadable(*table));
        int sum = 0;
        for (int column = 0; column < NodeTableModel::columns; ++column)
            sum += header->sectionSize(column);
        EXPECT_LE(sum, table->viewport()->width());
        // About fourteen: a name's letters are not all of the average width.
        const auto row = table->tableModel().rowOf(
            *app().model().scan().tree()->nodeIDForPath(home + "/" + longName.toStdString()));
        ASSERT_TRUE(row);
        const auto shown = testing::shownName(*table, *row, header->sectionSize(NodeTableModel::name));
        EXPECT_GE(shown.size() - 1, NodeTableView::readableCharacters - 1) << shown.toStdString();
    }
    EXPECT_LT(header->sectionSize(NodeTableModel::share), widestCell(NodeTableModel::share));
    EXPECT_LT(header->sectionSize(NodeTableModel::category), widestCell(NodeTableModel::category));
}

// A folder of short names beside the inspector, at the window's first width and its smallest: the
// Name keeps no more room than its names need once another column is cut short, so its names stay
// whole while the Category keeps more than its first letter, and the dates are whole at the first
// width; a column's title cut short ends in an ellipsis, and is whole in its tooltip.
TEST_F(ExplorerEndToEnd, ShortNamesLeaveTheRoomTheyDoNotNeedToTheOtherColumns) {
    const auto folder = std::filesystem::relative(home, fixture.root()) / "Short";
    for (const auto& [file, size] :
         {std::pair{"Music/song.flac", 4'000'000}, std::pair{"Downloads/setup.zip", 2'000'000},
          std::pair{"Readable/notes.txt", 10'000}})
        fixture.file((folder / file).string(), size);
    testing::scanChosenFolder(app(), *panel, (fixture.root() / folder).string());
    auto* table = listBesideTheInspector("Readable");
    ASSERT_NE(table, nullptr);
    auto* header = qobject_cast<NodeTableHeader*>(table->horizontalHeader());
    ASSERT_NE(header, nullptr);
    const auto& metrics = table->fontMetrics();
    const auto cell = [&](int row, NodeTableModel::Column column) {
        return table->model()->index(row, column).data().toString();
    };
    // As the cell draws a text, within its side insets.
    const auto shownText = [&](int row, NodeTableModel::Column column) {
        return metrics.elidedText(cell(row, column), Qt::ElideRight,
                                  header->sectionSize(column) - 2 * NodeTableDelegate::sideInset);
    };
    const int margin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (const int width : {MainWindow::defaultSize.width(), window().windowHandle()->minimumWidth()}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(laidOutAt(width));
        int widestName = 0;
        bool cut = false;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            SCOPED_TRACE(cell(row, NodeTableModel::name).toStdString());
            EXPECT_EQ(testing::shownName(*table, row, header->sectionSize(NodeTableModel::name)),
                      cell(row, NodeTableModel::name));
            widestName = std::max(widestName, metrics.horizontalAdvance(cell(row, NodeTableModel::name)));
            const auto category = shownText(row, NodeTableModel::category);
            EXPECT_GT(category.size() - (category.endsWith(QChar(0x2026)) ? 1 : 0), 1)
                << category.toStdString();
            cut = cut || category != cell(row, NodeTableModel::category) ||
                  shownText(row, NodeTableModel::modified) != cell(row, NodeTableModel::modified);
            if (width == MainWindow::defaultSize.width()) {
                EXPECT_EQ(shownText(row, NodeTableModel::modified), cell(row, NodeTableModel::modified));
            }
        }
        if (cut) {
            // A few pixels of rounding beside the icon, and nothing more.
            EXPECT_LE(header->sectionSize(NodeTableModel::name),
                      2 * NodeTableDelegate::sideInset + NodeTableDelegate::iconSize +
                          NodeTableDelegate::spacing + widestName + 3);
        }
        for (int column = 0; column < NodeTableModel::columns; ++column) {
            const auto title = table->model()->headerData(column, Qt::Horizontal).toString();
            const auto shown = header->shownTitle(column);
            SCOPED_TRACE(title.toStdString());
            EXPECT_TRUE(shown == title || shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(shown), header->sectionSize(column) - 2 * margin);
            EXPECT_EQ(table->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), title);
        }
    }
}

// A scan that could not read two folders, restored at launch: the list's row, the map's tile and
// the inspector say so and why, and read the size as a lower bound.
struct UnreadableFolderEndToEnd : testing::RestoredScanLaunch<testing::unreadableHome> {
    UnreadableFolderEndToEnd() : RestoredScanLaunch("UnreadableEndToEnd") {}
};

TEST_F(UnreadableFolderEndToEnd, TheRowTileAndInspectorSayWhatWasNotReadAndWhy) {
    const QString note = "Not accessible — Permission denied";
    auto& model = application->model();
    model.explorer().setMode(ExplorerMode::list);
    auto* table = window().findChild<NodeTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible() && table->model()->rowCount() > 2; },
                                testing::patience));
    auto& rows = table->tableModel();
    const auto privateRow = rows.rowOf(node("Private"));
    ASSERT_TRUE(privateRow);
    const auto cell = [&](NodeTableModel::Column column, int role = Qt::DisplayRole) {
        return rows.index(*privateRow, column).data(role).toString();
    };
    EXPECT_EQ(cell(NodeTableModel::name, NodeTableModel::stateNoteRole), note);
    EXPECT_EQ(cell(NodeTableModel::name, Qt::AccessibleTextRole), "Private, " + note);
    EXPECT_TRUE(cell(NodeTableModel::size).startsWith("At least "))
        << cell(NodeTableModel::size).toStdString();
    EXPECT_EQ(cell(NodeTableModel::items), "—");

    // Selected, the inspector names the state and the reason and says the contents are unknown,
    // before the button that would add the folder to the review.
    const auto centre = table->visualRect(rows.index(*privateRow, NodeTableModel::name)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto* panel = window().findChild<NodeInspectorView*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return panel->state() == NodeInspectorView::State::verdict &&
                   model.inspector().node()->id == node("Private");
        },
        testing::patience));
    auto* page = panel->widget();
    auto* state = page->findChild<SymbolLabel*>("inspectorScanState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), note);
    auto* unknown = page->findChild<QLabel*>("inspectorUnknownContents");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->text().startsWith("Its contents are unknown")) << unknown->text().toStdString();
    EXPECT_TRUE(page->findChild<QLabel*>("inspectorSize")->text().startsWith("At least "));
    if (auto* add = page->findChild<QPushButton*>("inspectorAddToReview")) {
        // Once the page is laid out.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return unknown->mapTo(page, QPoint()).y() < add->mapTo(page, QPoint()).y(); }));
    }
    // Nothing inside was read: the cards say so and claim nothing about what it holds, though the
    // folder's own date is recent.
    for (auto* card : page->findChildren<DisclosureCard*>())
        card->setExpanded(true);
    QStringList texts;
    for (const auto* label : page->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts.filter("Its contents could not be read").size(), 1) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.filter("inside", Qt::CaseInsensitive).filter("changed").isEmpty());
    EXPECT_TRUE(texts.filter("Nothing inside").isEmpty());
    EXPECT_EQ(page->findChild<QWidget*>("inspectorRow.Newest item inside"), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("activelyUsedNotice"), nullptr);

    // Two levels down on the map, the sealed folder's tile and its card say the same.
    model.explorer().setMode(ExplorerMode::map);
    auto* map = window().findChild<StorageMapView*>();
    ASSERT_NE(map, nullptr);
    model.revealInExplorer(node(testing::sealed), AppSection::explorer);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return map->isVisible() && tileNamed(*map, "Sealed"); }, testing::patience));
    const auto* tile = tileNamed(*map, "Sealed");
    EXPECT_TRUE(StorageMapView::accessibilityLabel(*tile->tile).contains("Not accessible"));
    QTest::mouseMove(map, tile->rect.center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->hoverCard().isVisible(); }, 2000));
    EXPECT_EQ(map->hoverCard().captionLabel().text(), note);
    EXPECT_TRUE(map->hoverCard().size().text().startsWith("At least "));
    EXPECT_EQ(map->stateNotes().at(node(testing::sealed)), note);
}

// The overview's totals leave out the unreadable folders: each reads as a lower bound, in the words
// of the explorer.
TEST_F(UnreadableFolderEndToEnd, TheOverviewGivesItsTotalsAsLowerBounds) {
    application->model().setSection(AppSection::overview);
    OverviewView* overview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            overview = window().findChild<OverviewView*>();
            return overview && overview->isVisible() && overview->storageCard();
        },
        testing::patience));
    const auto& card = *overview->storageCard();
    for (const auto* tile : {&card.scannedTile(), &card.filesTile(), &card.foldersTile()})
        EXPECT_TRUE(tile->value().startsWith("At least ")) << tile->value().toStdString();
}

// A folder read whole that holds the sealed folder two levels down reads its total as a lower bound
// with the reason in the list, the header, the map's card and the inspector; the sealed folder
// itself does so among the search results too.
TEST_F(UnreadableFolderEndToEnd, AFolderHoldingAnUnreadableOneReadsItsTotalAsALowerBoundEverywhere) {
    const QString holds = "Holds an unreadable folder — Permission denied";
    auto& model = application->model();
    model.explorer().setMode(ExplorerMode::list);
    auto* table = window().findChild<NodeTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible() && table->model()->rowCount() > 2; },
                                testing::patience));
    auto& rows = table->tableModel();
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
    // A folder with nothing unread below it reads as before.
    const auto documents = rows.rowOf(node("Documents"));
    ASSERT_TRUE(documents);
    EXPECT_TRUE(rows.index(*documents, NodeTableModel::name)
                    .data(NodeTableModel::stateNoteRole)
                    .toString()
                    .isEmpty());
    EXPECT_FALSE(rows.index(*documents, NodeTableModel::size).data().toString().startsWith("At least "));

    // The home's header: the home holds both unreadable folders, so its size and its count are
    // lower bounds.
    auto* view = window().findChild<ExplorerView*>();
    ASSERT_NE(view, nullptr);
    const auto summary = view->header()->summary().text().replace(QChar::Nbsp, ' ');
    EXPECT_TRUE(QRegularExpression("^At least [^·]+ · At least [0-9,]+ files$").match(summary).hasMatch())
        << summary.toStdString();
    ASSERT_NE(view->header()->scanStateLabel(), nullptr);
    EXPECT_EQ(view->header()->scanStateLabel()->text(), holds);

    // The inspector on the folder holding it.
    model.selectNode(node("Projects"));
    model.setShowInspector(true);
    auto* panel = window().findChild<NodeInspectorView*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return panel->state() == NodeInspectorView::State::verdict &&
                   model.inspector().node()->id == node("Projects");
        },
        testing::patience));
    auto* page = panel->widget();
    EXPECT_TRUE(page->findChild<QLabel*>("inspectorSize")->text().startsWith("At least "));
    auto* state = page->findChild<SymbolLabel*>("inspectorScanState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), holds);
    auto* unknown = page->findChild<QLabel*>("inspectorUnknownContents");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->text().startsWith("Part of its contents is unknown"))
        << unknown->text().toStdString();

    // The map's card over the folder's tile at the home.
    model.explorer().setMode(ExplorerMode::map);
    auto* map = window().findChild<StorageMapView*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return map->isVisible() && tileNamed(*map, "Projects"); }, testing::patience));
    QTest::mouseMove(map, tileNamed(*map, "Projects")->rect.center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->hoverCard().isVisible(); }, 2000));
    EXPECT_EQ(map->hoverCard().captionLabel().text(), holds);
    EXPECT_TRUE(map->hoverCard().size().text().startsWith("At least "));

    // Found by a search, the sealed folder reads as it does in its folder's list.
    model.explorer().setSearchText("Sealed");
    SearchResultsList* results = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            results = window().findChild<SearchResultsList*>();
            return results && results->results().rowCount() > 0;
        },
        testing::patience));
    const auto found = results->results().index(0);
    EXPECT_EQ(found.data(SearchResultsModel::stateNoteRole).toString(), "Not accessible — Permission denied");
    EXPECT_TRUE(found.data(SearchResultsModel::sizeRole).toString().startsWith("At least "))
        << found.data(SearchResultsModel::sizeRole).toString().toStdString();
}

} // namespace
} // namespace sorvik
