// The uninstall section over desktop entries in a fixture folder: the access banner's rule, the
// application list and its search, the detail area's states, the header line, the refusal card, the
// item cards whose details stay open across applications, the kept leftovers, the footer and the
// match badge.
#include "AccessibleRows.hpp"
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "RecordingAppActions.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/ProgressMessageView.hpp"
#include "Sorvik/Review/MatchBadge.hpp"
#include "Sorvik/Review/UninstallView.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/InMemoryBookmarkStore.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikUninstall/FolderApplicationCatalog.hpp"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace sorvik {
namespace {

using Detail = UninstallView::Detail;
using Target = UninstallItemList::Target;

// Members are built from top to bottom and several read the ones above them: recording takes the
// live model, home takes the fixture and permissions takes home. The view stands last so that it
// is destroyed first, while the controller and the actions it was given are still alive.
struct UninstallViewTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    testing::LiveModel live{"UninstallView"};
    // The applications are installed in the home, the place the policy judges as the user's own
    // wherever the fixture lies (the temporary folder itself is a system root, refused).
    FixtureBuilder fixture{"UninstallView"};
    std::string home = fixture.path("home");
    // Kept by the fixture as well as by the controller, so a test can mark an application as
    // running before it picks it.
    std::shared_ptr<FakeApplicationInventory> inventory = std::make_shared<FakeApplicationInventory>();
    std::unique_ptr<UninstallController> uninstall;
    testing::RecordingAppActions recording{live.model().explorer()};
    // The false means that the process is not sandboxed. A test that needs the other case puts in
    // a new manager and calls show() again, because a view gets its manager when it is built.
    std::shared_ptr<const PermissionManager> permissions =
        std::make_shared<PermissionManager>(std::make_shared<InMemoryBookmarkStore>(), false, home);
    std::unique_ptr<UninstallView> view;

    UninstallViewTest() {
        // The tool's folders under .cache and .config bear its identifier, while .local/share/Tool
        // matches by name alone. The viewer has no files besides its desktop entry, so it comes
        // out with a single item.
        entry("org.example.Tool", "Tool", "2.4");
        entry("org.example.Viewer", "Photo Viewer", std::nullopt);
        fixture.file("home/.cache/org.example.Tool/cache.db", 4 * 4096);
        fixture.file("home/.config/org.example.Tool/settings.conf", 4096);
        fixture.file("home/.local/share/Tool/by-name.db", 3 * 4096);
        uninstall =
            std::make_unique<UninstallController>(std::make_shared<FolderApplicationCatalog>(std::vector{
                                                      fixture.path("home/.local/share/applications")}),
                                                  ClassificationEngine(home, RuleCatalog::builtIn()),
                                                  inventory, home, std::make_shared<RecordingAnnouncer>());
    }

    // The file name without its ending is the identifier by which pick() finds the row. Without a
    // version the line is left out altogether, and the list then shows the identifier in its
    // place.
    void entry(const std::string& id, const std::string& name, const std::optional<std::string>& version) {
        fixture.file("home/.local/share/applications/" + id + ".desktop",
                     "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + id + "\n" +
                         (version ? "X-AppVersion=" + *version + "\n" : std::string()));
    }

    // Replaces the view, so references taken from an earlier call are no longer valid. The fixed
    // size and the handled events give the rows real rectangles, which the mouse clicks of the
    // other helpers need.
    UninstallView& show() {
        view = std::make_unique<UninstallView>(
            UninstallView::Services{*uninstall, live.model().permissions(), permissions, home, recording});
        view->resize(1100, 760);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    // Handles the pending events after the wait, so that the view has taken in the new list before
    // a test reads it.
    void listed() {
        testing::waitFor(uninstall->loadIfNeeded());
        QCoreApplication::processEvents();
    }

    // Selects by a real click on the row, so the path from the list to the controller is tested
    // too. It needs show() and listed() first, and a search must not have hidden the row. The
    // assertions end only this helper, not the test that called it.
    void pick(const std::string& identifier) {
        auto& list = view->applications();
        const auto& rows = view->applicationRows();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.application(row).bundleIdentifier == identifier) {
                // Set up before the click, so that no signal the click leads to can be missed.
                QSignalSpy assessed(uninstall.get(), &UninstallController::assessmentChanged);
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                  list.visualRect(rows.index(row)).center());
                ASSERT_TRUE(assessed.wait(testing::patience));
                // The controller also sends this signal when it clears the old assessment, so one
                // signal does not prove that the new one is there.
                while (uninstall->isAssessing())
                    ASSERT_TRUE(assessed.wait(testing::patience));
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no application " << identifier;
    }

    // Reads the rows of the model, which the search has already narrowed, so a search without a
    // match gives an empty list.
    QStringList listedNames() const {
        QStringList names;
        for (int row = 0; row < view->applicationRows().rowCount(); ++row)
            names << view->applicationRows().index(row).data().toString();
        return names;
    }

    // The assessment's item list; without one (no assessment, or a refusal) the test stops there.
    UninstallItemList& items() const {
        // The list belongs to the assessment on show, so it must be asked for again after another
        // pick. It throws because an ASSERT can only be used in a function that returns nothing.
        auto* list = view->assessment() ? view->assessment()->items() : nullptr;
        if (!list)
            throw std::runtime_error("the detail area shows no item list");
        return *list;
    }

    // Returns the first row of that name. The tool's .cache and .config folders are both called
    // "org.example.Tool", so a test that asks for it must accept either one. A name that is not
    // found marks the test as failed but lets it run on with -1.
    int itemNamed(const QString& name) {
        auto& rows = items().rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row).data().toString() == name)
                return row;
        ADD_FAILURE() << "no item " << name.toStdString();
        return -1;
    }

    void click(int row, Target target) {
        // The rectangle is in the coordinates of the viewport, to which the click is sent. An
        // empty one would give a click that hits no target and a test that proves nothing.
        const auto rect = items().targetRect(row, target);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(items().viewport(), Qt::LeftButton, {}, rect.center());
        QCoreApplication::processEvents();
    }
};

TEST_F(UninstallViewTest, TheBannerShowsOnlyInTheSandboxWithoutAGrantOfTheHomeFolder) {
    EXPECT_FALSE(show().banner().isVisible());
    auto store = std::make_shared<InMemoryBookmarkStore>();
    permissions = std::make_shared<PermissionManager>(store, true, home);
    EXPECT_TRUE(show().banner().isVisible());
    // The recorder only notes the call and grants nothing, which is why the bookmark is stored by
    // hand below.
    view->banner().findChild<QPushButton*>("uninstallGrantAccess")->click();
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"grantHomeAccessForUninstall()"}));
    // The fixture keeps the manager as const because the view only reads it. The cast is allowed
    // since the object itself was made without const.
    std::const_pointer_cast<PermissionManager>(permissions)->storeBookmark(home);
    EXPECT_FALSE(show().banner().isVisible());
}

TEST_F(UninstallViewTest, TheListShowsVersionsOrIdentifiersAndASearchThatMatchesNothingLeavesItEmpty) {
    auto& shown = show();
    listed();
    ASSERT_EQ(listedNames(), (QStringList{"Photo Viewer", "Tool"}));
    const auto& rows = shown.applicationRows();
    // The viewer's entry has no version, so its identifier takes that place.
    EXPECT_EQ(rows.index(0).data(ApplicationListModel::detailRole).toString(), "org.example.Viewer");
    EXPECT_EQ(rows.index(1).data(ApplicationListModel::detailRole).toString(), "Version 2.4");
    EXPECT_EQ(rows.index(1).data(ApplicationListModel::identifierRole).toString(),
              "uninstallApp.org.example.Tool");
    // A finished listing picks nothing by itself.
    EXPECT_EQ(shown.detail(), Detail::empty);

    QTest::keyClicks(&shown.search(), "editor");
    EXPECT_TRUE(listedNames().isEmpty());
    // The list stays, though empty, because the message is kept for a catalogue without
    // applications and would be untrue for a search.
    EXPECT_TRUE(shown.applications().isVisible());
    EXPECT_FALSE(shown.noApplications().isVisible());
    shown.search().clear();
    EXPECT_EQ(listedNames(), (QStringList{"Photo Viewer", "Tool"}));
}

TEST_F(UninstallViewTest, AnEmptyCatalogueSaysSo) {
    // The constructor has already written the entries, so they are removed before the first
    // listing. A folder that is not there must count as one without applications.
    fixture.remove();
    auto& shown = show();
    listed();
    EXPECT_TRUE(shown.noApplications().isVisible());
    EXPECT_EQ(shown.noApplications().text(), "No applications found.");
}

TEST_F(UninstallViewTest, AnAssessmentShowsItsHeaderItemsAndFooterAndSendsTheTicksToTheReview) {
    auto& shown = show();
    listed();
    pick("org.example.Tool");
    ASSERT_EQ(shown.detail(), Detail::assessment);
    EXPECT_TRUE(shown.applicationRows().index(1).data(ApplicationListModel::selectedRole).toBool());
    auto& assessment = *shown.assessment();
    const auto& assessed = *uninstall->assessment();
    // The expected text is put together from the assessment, so it does not depend on how many
    // items are found or how much space they take.
    EXPECT_EQ(assessment.total().text().toStdString(),
              std::to_string(assessed.allItems().size()) + " items · " +
                  DisplayFormat::bytes(assessed.totalBytes()).toStdString() + " in total, of which " +
                  DisplayFormat::bytes(assessed.leftoverBytes()).toStdString() + " outside the app");
    EXPECT_EQ(assessment.refusal(), nullptr);
    auto& rows = items().rows();
    ASSERT_EQ(rows.rowCount(), static_cast<int>(assessed.allItems().size()));
    // The application itself comes first, here as its desktop entry, so row 0 stands for it in the
    // steps below.
    EXPECT_EQ(rows.index(0).data().toString(), "org.example.Tool.desktop");
    EXPECT_FALSE(rows.row(0).ticked) << "the application itself is never ticked by default";
    const int byName = itemNamed("Tool");
    EXPECT_EQ(rows.index(byName).data(UninstallItemModel::matchIdentifierRole).toString(), "matchByName");
    EXPECT_EQ(MatchBadge(LeftoverMatch::applicationName).title(), "Matched by name only");
    // Whichever of the two folders of this name comes first, it was found by the identifier and
    // must carry the exact badge.
    EXPECT_EQ(
        rows.index(itemNamed("org.example.Tool")).data(UninstallItemModel::matchIdentifierRole).toString(),
        "matchExact");

    const auto ticked = uninstall->selection().size();
    EXPECT_EQ(assessment.selectNone().isEnabled(), ticked > 0);
    assessment.selectAll().click();
    EXPECT_TRUE(rows.row(0).ticked);
    // The first value says whether the box can be changed, the second whether it is ticked. A
    // screen reader must be told the same as the row shows.
    EXPECT_EQ(testing::accessibleBox(items(), 0), (testing::AccessibleBox{true, true}));
    EXPECT_EQ(assessment.selectedSummary().text().toStdString(),
              std::to_string(assessed.allItems().size()) + " selected · " +
                  DisplayFormat::bytes(uninstall->selectedBytes()).toStdString());
    click(0, Target::toggle);
    EXPECT_FALSE(rows.row(0).ticked);
    EXPECT_EQ(testing::accessibleBox(items(), 0), (testing::AccessibleBox{true, false}));
    assessment.selectNone().click();
    EXPECT_FALSE(assessment.selectNone().isEnabled());
    EXPECT_FALSE(assessment.addToReview().isEnabled());
    // A single item that matches by name only is enough to enable the button again, although it
    // was not ticked by default.
    click(byName, Target::toggle);
    ASSERT_TRUE(assessment.addToReview().isEnabled());
    assessment.addToReview().click();
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"addUninstallItemsToReview()"}));
}

TEST_F(UninstallViewTest, AnApplicationOfOneItemCountsItInTheSingular) {
    auto& shown = show();
    listed();
    pick("org.example.Viewer");
    ASSERT_EQ(shown.detail(), Detail::assessment);
    const auto& assessed = *uninstall->assessment();
    // Stops here if the viewer has more than its desktop entry, since the text below would then
    // rightly be in the plural.
    ASSERT_EQ(assessed.allItems().size(), 1u);
    EXPECT_EQ(shown.assessment()->total().text().toStdString(),
              "1 item · " + DisplayFormat::bytes(assessed.totalBytes()).toStdString() +
                  " in total, of which " + DisplayFormat::bytes(assessed.leftoverBytes()).toStdString() +
                  " outside the app");
}

TEST_F(UninstallViewTest, OpenDetailsSurviveSwitchingApplicationsAndOnlyTheAppSaysItsLeftoversFollow) {
    show();
    listed();
    pick("org.example.Tool");
    const int cache = itemNamed("org.example.Tool");
    // Taken while the card is closed, to be compared with its height after the round trip.
    const auto closed = items().visualRect(items().rows().index(cache));
    click(cache, Target::details);
    EXPECT_TRUE(items().rows().row(cache).expanded);
    click(0, Target::details);
    // Going to the viewer and back shows a new assessment, so the list and the row numbers are
    // looked up again below. The open state must therefore be remembered outside the rows of one
    // application.
    pick("org.example.Viewer");
    pick("org.example.Tool");
    auto& rows = items().rows();
    EXPECT_TRUE(rows.row(itemNamed("org.example.Tool")).expanded);
    EXPECT_TRUE(rows.row(0).expanded);
    EXPECT_GT(items().visualRect(rows.index(itemNamed("org.example.Tool"))).height(), closed.height());
}

// Items that bear the same name show their folders, the home as "~", and say them; an item with a
// name of its own shows none.
TEST_F(UninstallViewTest, ItemsOfTheSameNameShowTheirFolders) {
    // Adds a third folder of the same name. The files are looked up at the pick, so writing it
    // after the constructor is early enough.
    fixture.file("home/.local/share/org.example.Tool/data.db", 4096);
    show();
    listed();
    pick("org.example.Tool");
    auto& rows = items().rows();
    std::map<QString, QStringList> folders;
    for (int row = 0; row < rows.rowCount(); ++row)
        folders[rows.index(row).data().toString()] << rows.row(row).folder;
    // Sorted because only the set of folders matters here, not the order of the rows.
    for (auto& [name, shown] : folders)
        shown.sort();
    EXPECT_EQ(folders["org.example.Tool"], (QStringList{"~/.cache", "~/.config", "~/.local/share"}));
    // One item with an empty folder, which differs from a name that is missing: that would give an
    // empty list.
    EXPECT_EQ(folders["Tool"], QStringList{QString()});
    const int cache = itemNamed("org.example.Tool");
    EXPECT_TRUE(rows.index(cache)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith("org.example.Tool, " + rows.row(cache).folder + ", "));
}

TEST_F(UninstallViewTest, ARunningApplicationIsRefusedWithItsTicksShownButNothingCanChange) {
    // Written in lower case although the entry is called org.example.Tool, so the refusal must not
    // depend on the case of the identifier. It has to be set before the pick, when the assessment
    // asks for it.
    inventory->running = {"org.example.tool"};
    auto& shown = show();
    listed();
    pick("org.example.Tool");
    auto& assessment = *shown.assessment();
    ASSERT_NE(assessment.refusal(), nullptr);
    EXPECT_FALSE(assessment.selectAll().isEnabled());
    EXPECT_FALSE(assessment.addToReview().isEnabled());
    // Clearing the ticks hangs on the selection alone, not on the refusal.
    EXPECT_EQ(assessment.selectNone().isEnabled(), !uninstall->selection().empty());
    auto& rows = items().rows();
    const auto before = uninstall->selection();
    EXPECT_FALSE(rows.row(0).enabled);
    EXPECT_EQ(testing::accessibleBox(items(), 0), (testing::AccessibleBox{false, rows.row(0).ticked}))
        << "shown, but it cannot be ticked";
    // The box still has a rectangle to click, so the unchanged selection shows that the click was
    // ignored, not that it missed.
    click(0, Target::toggle);
    EXPECT_EQ(uninstall->selection(), before);
}

TEST_F(UninstallViewTest, TheDetailAreaWaitsWhileAnApplicationIsAssessed) {
    auto& shown = show();
    listed();
    // Called directly because pick() would wait for the end. No events are handled before the
    // checks, so the result cannot arrive early and the view must have switched during the call.
    const auto assessing = uninstall->select(uninstall->applications().front());
    EXPECT_EQ(shown.detail(), Detail::assessing);
    EXPECT_EQ(dynamic_cast<ProgressMessageView*>(shown.detailView())->message(),
              "Looking for what this app left behind…");
    testing::waitFor(assessing);
    EXPECT_EQ(shown.detail(), Detail::assessment);
}

} // namespace
} // namespace sorvik
