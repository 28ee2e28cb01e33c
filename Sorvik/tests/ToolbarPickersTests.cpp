// The section controls of the main window's toolbar: the explorer's map/list picker and highlight
// menu, and the suggestions' sort menu. Each writes its controller and follows it back.
#include "ExplorerTestSupport.hpp"
#include "Sorvik/Explorer/CategoryFilterMenu.hpp"
#include "Sorvik/Explorer/ExplorerModePicker.hpp"
#include "Sorvik/Review/SuggestionsSortMenu.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

// The text of each menu entry in order as the menu shows it (without shortcut marks), "-" for a
// separator, "[title]" for a section heading.
QStringList entries(const QMenu& menu) {
    // QMenu makes a section heading as a separator with a text, so only the text tells it from a
    // plain line. iconText() drops the mark of a shortcut letter, which text() would keep.
    QStringList texts;
    for (const auto* item : menu.actions())
        texts << (item->isSeparator() ? (item->text().isEmpty() ? "-" : "[" + item->iconText() + "]")
                                      : item->iconText());
    return texts;
}

// The entries that are checked, by object name.
QStringList checked(const QMenu& menu) {
    // The names come out in menu order, so comparing the list tests the order as well as the
    // choice.
    QStringList names;
    for (const auto* item : menu.actions())
        if (item->isChecked())
            names << item->objectName();
    return names;
}

// Each test gets a new controller. The picker or menu is a local of the test body and so is
// destroyed before the controller it follows.
struct ExplorerPickersTest : ::testing::Test {
    ExplorerController explorer{testing::listedEngine(), std::make_shared<FakeApplicationInventory>()};
};

TEST_F(ExplorerPickersTest, TheModePickerWritesTheModeAndFollowsIt) {
    ExplorerModePicker picker(explorer);
    EXPECT_EQ(picker.objectName(), "explorerModePicker");
    EXPECT_EQ(picker.accessibleName(), "View");
    EXPECT_EQ(picker.toolTip(), "Switch between the storage map and the list");
    EXPECT_EQ(picker.segment(ExplorerMode::map).text(), "Map");
    EXPECT_EQ(picker.segment(ExplorerMode::list).text(), "List");
    EXPECT_FALSE(picker.segment(ExplorerMode::map).icon().isNull());
    EXPECT_FALSE(picker.segment(ExplorerMode::list).icon().isNull());

    // The spy is connected once the picker stands, so the counts begin with the first step.
    QSignalSpy changes(&explorer, &ExplorerController::modeChanged);
    struct Step {
        const char* name;
        bool byClick; // else the controller changes on its own
        ExplorerMode mode;
        int changesAfter;
    };
    // The counts are running totals, so the steps depend on their order. A step that leaves the
    // mode as it was adds nothing: the first sets map on a controller already there, and the
    // second click on list keeps the total at 1.
    const Step steps[] = {
        {"first state", false, ExplorerMode::map, 0},
        {"click list", true, ExplorerMode::list, 1},
        {"click list again", true, ExplorerMode::list, 1},
        {"controller to map", false, ExplorerMode::map, 2},
        {"controller to list", false, ExplorerMode::list, 3},
        {"click map", true, ExplorerMode::map, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.byClick)
            picker.segment(step.mode).click();
        else
            explorer.setMode(step.mode);
        EXPECT_EQ(explorer.mode(), step.mode);
        EXPECT_EQ(changes.size(), step.changesAfter);
        // Exactly one segment is checked after each step, whichever side made the change. This
        // also catches a second click that would uncheck the segment of the current mode.
        for (const auto mode : allExplorerModes)
            EXPECT_EQ(picker.segment(mode).isChecked(), mode == step.mode) << rawValue(mode);
    }
}

TEST_F(ExplorerPickersTest, TheHighlightMenuListsShowAllAndTheThirteenFamilies) {
    CategoryFilterMenu menu(explorer);
    EXPECT_EQ(menu.objectName(), "categoryFilterMenu");
    EXPECT_EQ(menu.text(), "Highlight");
    EXPECT_EQ(menu.toolTip(), "Highlight categories");
    EXPECT_EQ(entries(menu.familiesMenu()),
              (QStringList{"Show All", "-", "Caches", "Logs", "Browser Data", "Developer Artifacts",
                           "Downloads", "Applications", "Large Media", "Virtual Machines & Containers",
                           "Archives", "User Data", "Documents", "System Data", "Unknown"}));
    for (const auto* item : menu.familiesMenu().actions()) {
        // The prefix leaves out the separator, and Show All is left out by name, as it stands for
        // no family.
        if (item->objectName().startsWith("highlight.") && item->objectName() != "highlight.showAll") {
            EXPECT_TRUE(item->isCheckable()) << item->objectName().toStdString();
            EXPECT_FALSE(item->icon().isNull()) << item->objectName().toStdString();
        }
    }
}

TEST_F(ExplorerPickersTest, TheHighlightMenuTogglesFamiliesAndItsSymbolFillsWhileAnyIsOn) {
    CategoryFilterMenu menu(explorer);
    // The entry is looked up when a step runs, not when the table is built, so no pointer is kept
    // across a change to the menu.
    const auto item = [&](const char* name) {
        auto* found = menu.familiesMenu().findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::set<FileCategory> families;
    };
    // Each step starts from the state the last one left: caches, then caches and logs, then logs
    // alone. The controller's call replaces the whole set, so logs is gone after it, and Show All
    // empties the set.
    const Step steps[] = {
        {"nothing highlighted", [] {}, {}},
        {"caches on", [&] { item("highlight.caches")->trigger(); }, {FileCategory::caches}},
        {"logs on", [&] { item("highlight.logs")->trigger(); }, {FileCategory::caches, FileCategory::logs}},
        {"caches off", [&] { item("highlight.caches")->trigger(); }, {FileCategory::logs}},
        {"set by the controller",
         [&] {
             explorer.setHighlightedFamilies({FileCategory::unknown, FileCategory::documents});
         },
         {FileCategory::unknown, FileCategory::documents}},
        {"show all", [&] { item("highlight.showAll")->trigger(); }, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(explorer.highlightedFamilies(), step.families);
        // The expected names are collected along families, in the menu's order, because the
        // std::set would give them in its own. Show All is never among them, so it must stay
        // unchecked even when nothing is highlighted.
        QStringList expected;
        for (const auto family : CategoryFilterMenu::families)
            if (step.families.contains(family))
                expected << "highlight." + QString::fromUtf8(rawValue(family));
        EXPECT_EQ(checked(menu.familiesMenu()), expected);
        EXPECT_EQ(menu.symbolName(), step.families.empty() ? "line.3.horizontal.decrease.circle"
                                                           : "line.3.horizontal.decrease.circle.fill");
    }
}

// The members depend on each other in this order: the controller's engine takes the path of the
// home folder, and the menu takes the controller. They are destroyed in reverse, so the menu goes
// first. Moving the menu or the controller up would use a member before it is built.
struct SortMenuTest : ::testing::Test {
    FixtureBuilder home{"SortMenu"};
    SuggestionsController suggestions{ClassificationEngine(home.root().string(), RuleCatalog::builtIn()),
                                      nullptr};
    SuggestionsSortMenu menu{suggestions};

    QAction* item(const QString& name) {
        auto* found = menu.sortMenu().findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
};

TEST_F(SortMenuTest, OffersTheFiveOrdersThenTheSixGroups) {
    EXPECT_EQ(menu.objectName(), "suggestionsSortMenu");
    EXPECT_EQ(menu.text(), "Sort and Filter");
    EXPECT_EQ(menu.toolTip(), "Sort and filter suggestions");
    EXPECT_FALSE(menu.icon().isNull());
    // The heading is a separator with a title and the dash one without. Between them stand the
    // orders, of which one is chosen at a time; after them come the groups, which toggle one by
    // one.
    EXPECT_EQ(entries(menu.sortMenu()),
              (QStringList{"[Sort by]", "Reclaimable Size", "Risk", "Confidence", "Category", "Last Modified",
                           "-", "Safe Cleanup", "Review Recommended", "Large but Important", "Duplicates",
                           "Developer Artifacts", "Unknown Items"}));
}

TEST_F(SortMenuTest, TheOrderPickerWritesTheSortOrderAndFollowsIt) {
    QSignalSpy changes(&suggestions, &SuggestionsController::sortOrderChanged);
    struct Step {
        const char* name;
        bool byMenu;
        SuggestionSortOrder order;
        int changesAfter;
    };
    // The totals rise only on a change: the first step sets the order already in force, and
    // picking risk twice counts once. After the controller has moved to modified by itself, a pick
    // in the menu must still reach it, which brings the total to 3.
    const Step steps[] = {
        {"first state", false, SuggestionSortOrder::reclaimable, 0},
        {"pick risk", true, SuggestionSortOrder::risk, 1},
        {"pick risk again", true, SuggestionSortOrder::risk, 1},
        {"controller to modified", false, SuggestionSortOrder::modified, 2},
        {"pick category", true, SuggestionSortOrder::category, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto name = "sortOrder." + QString::fromUtf8(rawValue(step.order));
        if (step.byMenu)
            item(name)->trigger();
        else
            suggestions.setSortOrder(step.order);
        EXPECT_EQ(suggestions.sortOrder(), step.order);
        EXPECT_EQ(changes.size(), step.changesAfter);
        // Orders and groups share one menu and both can be checked, so the filter keeps the
        // orders. Comparing with a list of one name also proves that the previous order was
        // unchecked.
        const auto picked = checked(menu.sortMenu()).filter("sortOrder.");
        EXPECT_EQ(picked, QStringList{name});
    }
}

TEST_F(SortMenuTest, TheGroupTogglesWriteTheVisibleGroupsAndFollowThem) {
    // The set comes from the table, so a group added there is expected to be visible at first
    // without an edit here. Holding the range in a variable makes begin and end come from the same
    // object.
    const auto all = [] {
        const auto cases = suggestionGroupTable.allCases();
        return std::set<SuggestionGroup>(cases.begin(), cases.end());
    }();
    // Works on a copy of the full set, so each step states its whole result and not a change to
    // the one before.
    auto without = [&](std::initializer_list<SuggestionGroup> hidden) {
        auto groups = all;
        for (const auto group : hidden)
            groups.erase(group);
        return groups;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::set<SuggestionGroup> visible;
    };
    // A checked entry means a visible group, so triggering it hides the group. The steps build on
    // each other: of the six groups five, then four, then five again are visible, until the
    // controller's call leaves just one.
    const Step steps[] = {
        {"all shown at first", [] {}, all},
        {"hide duplicates", [&] { item("visibleGroup.duplicates")->trigger(); },
         without({SuggestionGroup::duplicates})},
        {"hide unknown items", [&] { item("visibleGroup.unknownItems")->trigger(); },
         without({SuggestionGroup::duplicates, SuggestionGroup::unknownItems})},
        {"show duplicates again", [&] { item("visibleGroup.duplicates")->trigger(); },
         without({SuggestionGroup::unknownItems})},
        {"set by the controller",
         [&] { suggestions.setVisibleGroups({SuggestionGroup::safeCleanup}); },
         {SuggestionGroup::safeCleanup}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(suggestions.visibleGroups(), step.visible);
        // Built along the menu's own list of groups, as checked() reports in menu order. The
        // filter drops the chosen sort order, which is checked in the same menu.
        QStringList expected;
        for (const auto group : SuggestionsSortMenu::groups)
            if (step.visible.contains(group))
                expected << "visibleGroup." + QString::fromUtf8(rawValue(group));
        EXPECT_EQ(checked(menu.sortMenu()).filter("visibleGroup."), expected);
    }
}

} // namespace
} // namespace sorvik
