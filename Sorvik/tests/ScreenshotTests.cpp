// Renders the shared components, the banner, the About window and the main window offscreen, in light and in
// dark, into PNG files under the build folder ("screenshots" beside "bin") for a reviewer to look at.
#include "FuturesForTests.hpp"
#include "KnowledgeScreenFixture.hpp"
#include "LiveModel.hpp"
#include "MapSurroundings.hpp"
#include "ModelScreens.hpp"
#include "PixelContrast.hpp"
#include "ReadableNameWidth.hpp"
#include "RecordingAppActions.hpp"
#include "RecoveredJournal.hpp"
#include "ReviewFixtures.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "ShownToolTip.hpp"
#include "Sorvik/App/AboutView.hpp"
#include "Sorvik/App/DetailView.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Cleanup/CleanupReviewView.hpp"
#include "Sorvik/Cleanup/HistoryView.hpp"
#include "Sorvik/Cleanup/ReviewContent.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"
#include "Sorvik/Components/CategoryIcon.hpp"
#include "Sorvik/Components/DisclosureCard.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/SupportCard.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Explorer/ExplorerHeader.hpp"
#include "Sorvik/Explorer/ExplorerView.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "Sorvik/Knowledge/KnowledgeSettings.hpp"
#include "Sorvik/Review/DuplicatesView.hpp"
#include "Sorvik/Review/SuggestionsView.hpp"
#include "Sorvik/Review/UninstallView.hpp"
#include "Sorvik/Scan/CategoriesCard.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikCleanup/tests/RecordingJournal.hpp"
#include "SorvikCore/InMemoryBookmarkStore.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikCore/InMemorySettingsRepository.hpp"
#include "SorvikKnowledge/CommunitySearchQueryBuilder.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "SorvikUninstall/FolderApplicationCatalog.hpp"
#include "UnreadableScan.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace sorvik {
namespace {

// The palettes a light and a dark desktop theme hand to the application.
QPalette desktopPalette(Appearance appearance) {
    if (appearance == Appearance::light)
        return QPalette(QColor(239, 239, 239), QColor(239, 239, 239));
    QPalette palette(QColor(53, 53, 53), QColor(40, 40, 40));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, QColor(235, 235, 235));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    return palette;
}

const char* suffix(Appearance appearance) {
    return appearance == Appearance::dark ? "dark" : "light";
}

// The page colour of the screens over the desktop's palette.
void onCanvas(QWidget& page, Appearance appearance) {
    auto palette = desktopPalette(appearance);
    palette.setColor(QPalette::Window, Theme::canvasBackground().resolved(appearance));
    page.setPalette(palette);
    page.setAutoFillBackground(true);
}

QImage grab(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.ensurePolished();
    if (widget.layout())
        widget.layout()->activate();
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

std::size_t distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<std::size_t>(colours.size());
}

void save(const QImage& image, const QString& name) {
    const QDir folder(QCoreApplication::applicationDirPath() + "/../screenshots");
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    ASSERT_TRUE(image.save(folder.filePath(name + ".png"))) << name.toStdString();
}

// A checked box's control and the label beside it, as a screenshot shows them.
struct Checkbox {
    // Where the row's control begins, in the screen's coordinates: the box at its left, as wide as the
    // style's indicator, anywhere in its height.
    QRect control;
    bool checked = false;
    // A label right of the box, in the rows' text colour.
    bool labelled = false;
};

// The checkbox, read from the screenshot's pixels, stands out 3:1 from the card left of it, and a
// checked one's check 3:1 from its fill; its label reads 4.5:1.
void expectReadable(const QImage& image, const Checkbox& checkbox) {
    const auto& control = checkbox.control;
    const auto card = image.pixelColor(control.left() - 4, control.center().y());
    const QRect column(control.left(), control.top(), RowPainting::indicatorSize().width(), control.height());
    QRect box;
    for (int y = column.top(); y <= column.bottom(); ++y)
        for (int x = column.left(); x <= column.right(); ++x)
            if (Contrast::ratio(image.pixelColor(x, y), card) >= 1.5)
                box |= QRect(x, y, 1, 1);
    ASSERT_EQ(box.width(), column.width()) << "no box at the control's left";
    EXPECT_GE(testing::strongestContrast(image, box, card), 3);
    if (checkbox.checked) {
        const auto fill = image.pixelColor(box.center().x(), box.top() + 2);
        EXPECT_GE(Contrast::ratio(fill, card), 3);
        EXPECT_GE(testing::strongestContrast(image, box.adjusted(2, 2, -2, -2), fill), 3);
    }
    if (checkbox.labelled) {
        EXPECT_GE(
            testing::strongestContrast(image, QRect(box.right() + 5, box.top(), 30, box.height()), card),
            4.5);
    }
}

// The controls of a painted list, in its screen's coordinates.
template <class List>
Checkbox checkboxOf(QWidget& screen, List& list, int row, typename List::Target target, bool checked) {
    const auto rect = list.targetRect(row, target);
    return {QRect(list.viewport()->mapTo(&screen, rect.topLeft()), rect.size()), checked, true};
}

// The review's confirmation, in its screen's coordinates.
Checkbox confirmationOf(QWidget& screen, QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    const auto indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    return {QRect(box.mapTo(&screen, indicator.topLeft()), indicator.size()), box.isChecked(), true};
}

// Every shared component once, in one page.
class Gallery : public QWidget {
public:
    Gallery() : links(supportOnly(), std::make_shared<RecordingWorkspaceActions>()) {
        grid_.setContentsMargins(24, 24, 24, 24);
        grid_.setHorizontalSpacing(16);
        grid_.setVerticalSpacing(14);
        int row = 0;
        for (const auto level : safetyLevelTable.allCases()) {
            add(std::make_unique<SafetyBadge>(level), row, 0);
            add(std::make_unique<SafetyBadge>(level, true), row++, 1);
        }
        int column = 0;
        for (const auto category : fileCategoryTable.allCases()) {
            add(std::make_unique<CategoryIcon>(category, 32), 7 + static_cast<int>(column) / 7,
                static_cast<int>(column) % 7 + 2);
            ++column;
        }
        grid_.addWidget(add(std::make_unique<StatTile>("Analysed", "128.4 GB", QString("1,234,567 files"),
                                                       std::string("internaldrive"))),
                        0, 2, 2, 3);
        grid_.addWidget(add(std::make_unique<StatTile>("Reclaimable", "9.2 GB", QString("Safe and low risk"),
                                                       std::string("sparkles"))),
                        0, 5, 2, 3);
        auto label = std::make_unique<QLabel>("Secret file.txt");
        label->setTextFormat(Qt::PlainText);
        auto open = std::make_unique<DisclosureCard>("Evidence", "checklist", std::move(label));
        open->setExpanded(true);
        grid_.addWidget(add(std::move(open)), 2, 2, 2, 3);
        grid_.addWidget(add(std::make_unique<DisclosureCard>("Knowledge sources", "books.vertical",
                                                             std::make_unique<QLabel>("Hidden"))),
                        2, 5, 2, 3);
        grid_.addWidget(add(std::make_unique<EmptyStateView>(
                            "No Suggestions Yet", "Scan a folder to see what can be removed.",
                            "magnifyingglass", QString("Scan Home Folder"), [] {})),
                        4, 2, 3, 6);
        grid_.addWidget(add(std::make_unique<ThemedLabel>("Secondary caption under a card",
                                                          TextStyle::caption, Theme::secondaryLabel())),
                        10, 0, 1, 2);
        grid_.addWidget(add(std::make_unique<SupportCard>(links, true)), 10, 2, 2, 6);
        setLayout(&grid_);
    }

    static ReleaseConfiguration supportOnly() {
        ReleaseConfiguration configuration;
        configuration.supportURL = "https://sorvik.app/support";
        return configuration;
    }

    LinkController links;

private:
    QWidget* add(std::unique_ptr<QWidget> widget) {
        parts_.push_back(std::move(widget));
        return parts_.back().get();
    }
    void add(std::unique_ptr<QWidget> widget, int row, int column) {
        grid_.addWidget(add(std::move(widget)), row, column);
    }

    QGridLayout grid_;
    std::vector<std::unique_ptr<QWidget>> parts_;
};

TEST(Screenshots, SharedComponentsInLightAndDark) {
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(suffix(appearance));
        Gallery gallery;
        onCanvas(gallery, appearance);
        const auto image = grab(gallery, {980, 720});
        EXPECT_EQ(image.size(), QSize(980, 720));
        EXPECT_GT(distinctColours(image), 50u);
        // The page is drawn in the canvas colour of its appearance.
        EXPECT_EQ(image.pixelColor(2, 2).rgb(), Theme::canvasBackground().resolved(appearance).rgb());
        save(image, QString("components-") + suffix(appearance));
    }
}

ReleaseConfiguration release(const std::string& host) {
    ReleaseConfiguration configuration;
    configuration.productName = "Sorvik";
    configuration.version = "1.0";
    configuration.build = "42";
    for (auto* link : {&configuration.supportURL, &configuration.websiteURL, &configuration.privacyURL,
                       &configuration.releaseNotesURL, &configuration.contactURL})
        *link = "https://" + host + "/";
    return configuration;
}

TEST(Screenshots, AboutWindowInLightAndDark) {
    struct Case {
        const char* name;
        std::string host;
    };
    const Case cases[] = {{"about", "sorvik.app"}, {"about-placeholder", "example.com"}};
    for (const auto& c : cases)
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(std::string(c.name) + " " + suffix(appearance));
            const auto configuration = release(c.host);
            LinkController links(configuration, std::make_shared<RecordingWorkspaceActions>());
            AboutView about(configuration, links);
            about.setPalette(desktopPalette(appearance));
            about.setAutoFillBackground(true);
            EXPECT_EQ(about.minimumWidth(), AboutView::contentWidth);
            EXPECT_EQ(about.maximumWidth(), AboutView::contentWidth);
            const QSize size(AboutView::contentWidth, about.sizeHint().height());
            EXPECT_GT(size.height(), 500);
            const auto image = grab(about, size);
            EXPECT_GT(distinctColours(image), 50u);
            save(image, QString(c.name) + "-" + suffix(appearance));
        }
}

TEST(Screenshots, BannerOverTheDetailColumnInLightAndDark) {
    const struct {
        const char* name;
        const char* message;
        const char* symbol;
    } shown[] = {
        {"banner", "Moved 12 items to the Trash.", "trash"},
        {"banner-cleanup-settled",
         "A previous cleanup was interrupted and has been settled. Click to see it in History.",
         "exclamationmark.arrow.triangle.2.circlepath"},
    };
    for (const auto& banner : shown)
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(std::string(banner.name) + " " + suffix(appearance));
            BannerCenter banners(std::make_shared<RecordingAnnouncer>(), std::chrono::hours(1));
            QWidget column;
            onCanvas(column, appearance);
            column.resize(640, 120);
            BannerOverlay overlay(banners, column);
            column.show();
            banners.show(banner.message, banner.symbol);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return overlay.capsuleGeometry().top() == BannerOverlay::topOffset; }));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay.graphicsEffect()->isEnabled(); }));
            const auto image = grab(column, column.size());
            // The capsule stands out from the page.
            const auto capsule = overlay.capsuleGeometry();
            EXPECT_NE(image.pixel(capsule.center().x(), capsule.top() + 2), image.pixel(2, 2));
            save(image, QString(banner.name) + "-" + suffix(appearance));
        }
}

// Shoots the main window at its first size, or the one given, in light and in dark.
void shootWindow(QWidget& window, const QString& name, QSize size = MainWindow::defaultSize) {
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
        window.setPalette(desktopPalette(appearance));
        // Lay out and show what changed since the last render, as the event loop does before
        // painting; a part added to a shown page is itself shown one turn of the loop later.
        QTest::qWait(50);
        window.resize(size);
        QTest::qWait(50);
        const auto image = grab(window, size);
        EXPECT_EQ(image.size(), size);
        EXPECT_GT(distinctColours(image), 30u);
        save(image, name + "-" + suffix(appearance));
    }
}

// The main window on first launch, then with a finished scan of the sample home.
TEST(Screenshots, MainWindowInLightAndDark) {
    FixtureBuilder fixture{"MainWindowScreenshots"};
    ScopedEnvironment variables;
    // The system's data folders stay: the symbols come from its icon theme.
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    const auto home = SampleHome::build(fixture, Date::now());
    SorvikApp app(AppEnvironment::live(LaunchOptions{}, release("sorvik.app")),
                  std::make_shared<RecordingAnnouncer>(), std::make_shared<ScriptedFolderPanel>(),
                  std::make_shared<ScriptedFilePanel>());
    auto& window = app.mainWindow();
    // On screen: Qt lays out only what is shown, so a window drawn without being shown keeps the
    // sizes its widgets had before the last change (the scope footer's second line was cut off).
    window.show();
    const auto shoot = [&window](const QString& name) { shootWindow(window, name); };
    shoot("main-onboarding");
    shootWindow(window, "main-onboarding-large", {1600, 1000});
    // As narrow as the window goes.
    shootWindow(window, "main-onboarding-narrow", {window.minimumSizeHint().width(), 700});

    app.model().settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSignalSpy results(&app.model().scan(), &ScanController::resultsChanged);
    app.model().beginScan(
        ScanScope::make(ScanScopeKind::custom, home.home().string(), "Home", false, false, {}, 0));
    while (app.model().scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(20'000)) << "no result";
    ASSERT_TRUE(app.model().scan().session());
    shoot("main-scanned");
    // The toolbar's section controls, with a highlight in force.
    app.model().setSection(AppSection::explorer);
    app.model().explorer().setHighlightedFamilies({FileCategory::caches});
    shoot("main-explorer");
    // The menus of the menu bar, as they open over the explorer.
    for (auto* menu : window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(menu->objectName().toStdString() + " " + suffix(appearance));
            menu->setPalette(desktopPalette(appearance));
            const auto image = grab(*menu, menu->sizeHint());
            EXPECT_GT(distinctColours(image), 2u);
            save(image, menu->objectName() + "-" + suffix(appearance));
        }
    app.model().setSection(AppSection::suggestions);
    shoot("main-suggestions");
    app.model().setSection(AppSection::diagnostics);
    auto* diagnostics = window.findChild<DiagnosticsView*>();
    ASSERT_NE(diagnostics, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return diagnostics->knowledge().status().has_value(); }, testing::patience));
    shoot("main-diagnostics");
}

// The diagnostics screen before any scan, then after a scan that met issues of several kinds, with
// the first row open.
TEST(Screenshots, DiagnosticsInLightAndDark) {
    FixtureBuilder fixture{"DiagnosticsScreenshots"};
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    fixture.file("disk/Movies/trip.mov", 90'000);
    fixture.file("disk/Archive/old.zip", 9000);
    fixture.symbolicLink("disk/Latest", fixture.path("disk/Movies"));
    fixture.symbolicLink("disk/Movies/Current", fixture.path("disk/Movies/trip.mov"));
    const auto environment = AppEnvironment::live(LaunchOptions{}, release("sorvik.app"));
    auto model = std::make_unique<AppModel>(*environment, std::make_shared<RecordingAnnouncer>(),
                                            std::make_shared<ScriptedFolderPanel>(),
                                            std::make_shared<ScriptedFilePanel>());
    testing::waitFor(model->start());
    const auto knowledge = environment->loadKnowledge();

    const auto shoot = [&](const QString& name) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
            const auto owned = testing::diagnosticsOver(*model);
            auto& screen = *owned;
            screen.setKnowledge(KnowledgeDiagnostics::make(knowledge.base, knowledge.failures));
            if (!screen.scanNotes().rows().empty())
                screen.scanNotes().rows().front()->setExpanded(true);
            onCanvas(screen, appearance);
            // Shown, so that the opened row lays out its content as on the desktop.
            screen.resize(1000, 1100);
            screen.show();
            QCoreApplication::processEvents();
            const auto image = grab(screen, screen.size());
            EXPECT_GT(distinctColours(image), 30u);
            save(image, name + "-" + suffix(appearance));
        }
    };
    shoot("diagnostics-no-scan");

    const auto scope = ScanScope::make(ScanScopeKind::custom, fixture.path("disk"), std::nullopt, false,
                                       false, {fixture.path("disk/Archive")}, 0);
    testing::waitFor(model->scan().startScan(scope));
    ASSERT_TRUE(model->scan().session());
    // Failures a scan as root does not meet, stored with the scan and restored at the next launch.
    auto session = *model->scan().session();
    session.summary.issueCounts["permissionDenied"] = 3;
    session.summary.issueCounts["privacyProtected"] = 120;
    std::vector<ScanIssue> issues;
    for (int i = 0; i < 3; ++i)
        issues.push_back({Uuid::random(), ScanIssue::Kind::permissionDenied,
                          "/home/sam/.local/share/private-" + std::to_string(i), "Permission denied"});
    for (int i = 0; i < 50; ++i)
        issues.push_back({Uuid::random(), ScanIssue::Kind::privacyProtected,
                          "/home/sam/Library/Mail/V10/Mailbox-" + std::to_string(i), std::nullopt});
    environment->scanRepository->updateSession(session);
    environment->scanRepository->saveIssues(issues, session.id);
    model = std::make_unique<AppModel>(*environment, std::make_shared<RecordingAnnouncer>(),
                                       std::make_shared<ScriptedFolderPanel>(),
                                       std::make_shared<ScriptedFilePanel>());
    testing::waitFor(model->start());
    ASSERT_TRUE(model->scan().session());
    shoot("diagnostics-issues");
}

// A snapshot of a scan well under way, for the progress panel.
ScanProgress runningScan(const SampleHome& home) {
    ScanProgress progress;
    progress.filesDiscovered = 184'233;
    progress.directoriesDiscovered = 21'907;
    progress.directoriesPending = 1'312;
    progress.allocatedBytes = 86'400'000'000;
    progress.issueCount = 3;
    progress.elapsed = 75;
    progress.currentPath = home.home().string() + "/Library/Developer/Xcode/DerivedData/Sorvik-abcdef/Build";
    const std::pair<FileCategory, std::int64_t> found[] = {
        {FileCategory::developerArtifacts, 31'000'000'000},
        {FileCategory::largeMedia, 22'500'000'000},
        {FileCategory::caches, 9'800'000'000},
        {FileCategory::applications, 7'200'000'000},
        {FileCategory::documents, 4'100'000'000},
        {FileCategory::archives, 1'900'000'000},
        {FileCategory::logs, 300'000'000},
    };
    for (const auto& [category, bytes] : found)
        progress.topCategories.push_back({category, bytes, bytes, bytes / 5'000'000});
    return progress;
}

// The overview while a scan runs, once it finished, after a cancelled scan and with a failed start, and
// after a scan of sparse files.
TEST(Screenshots, OverviewInEachStateInLightAndDark) {
    // Figures grouped as an English desktop shows them.
    const IcuDefaults icu("en_US", "UTC");
    testing::LiveModel live("OverviewScreenshots", Gallery::supportOnly());
    const auto home = SampleHome::build(live.fixture(), Date::now());
    // A category with the longest name among the largest.
    live.fixture().file("home/VirtualBox VMs/Ubuntu/Ubuntu.vdi", 30'000'000);
    const auto shoot = [](OverviewView& view, const QString& name, std::size_t minimumColours,
                          QSize size = {1000, 860}) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
            onCanvas(view, appearance);
            QCoreApplication::sendPostedEvents();
            const auto image = grab(view, size);
            EXPECT_EQ(image.size(), size);
            EXPECT_GT(distinctColours(image), minimumColours);
            EXPECT_EQ(image.pixelColor(2, 2).rgb(), Theme::canvasBackground().resolved(appearance).rgb());
            save(image, name + "-" + suffix(appearance));
        }
    };
    const SuggestionsSummary suggestions{false, 2'340'000'000, 1'120'000'000, 14};
    {
        const auto owned = testing::overviewOver(live.model(), true);
        auto& view = *owned;
        view.setSuggestions(suggestions);
        live.scanFolder(home.home().string(), "Home");
        shoot(view, "overview-finished-narrow", 60, {760, 900});
        shoot(view, "overview-finished", 60);
        // Each category's name is whole: the rows have room for the longest.
        ASSERT_NE(view.categoriesCard(), nullptr);
        for (const auto& row : view.categoriesCard()->rows())
            EXPECT_EQ(row->name().toStdString(), displayName(row->category()));
        // Laid out by the shot: every part of the summary has its height, none overlapping the next.
        for (QWidget* part :
             std::initializer_list<QWidget*>{view.statusStrip(), view.storageCard(),
                                             view.suggestedCleanupCard(), view.categoriesCard()}) {
            ASSERT_NE(part, nullptr);
            EXPECT_GE(part->height(), part->minimumSizeHint().height()) << part->objectName().toStdString();
            EXPECT_LE(part->geometry().right(), OverviewView::maximumContentWidth);
        }
        EXPECT_LT(view.storageCard()->geometry().right(), view.suggestedCleanupCard()->geometry().left());
        EXPECT_LT(view.statusStrip()->geometry().bottom(), view.storageCard()->geometry().top());
        EXPECT_LT(view.suggestedCleanupCard()->geometry().bottom(), view.categoriesCard()->geometry().top());

        live.scan().setPhase(ScanPhase::failed("Sorvik could not read “Home”. Grant access to the folder and "
                                               "try again."));
        shoot(view, "overview-error", 60);
        live.scan().setPhase(ScanPhase::finished());

        live.scan().setPhase(ScanPhase::scanning());
        ASSERT_NE(view.progressPanel(), nullptr);
        view.progressPanel()->display(runningScan(home));
        shoot(view, "overview-scanning", 60);
    }
    auto cancelled = *live.scan().session();
    cancelled.state = ScanSessionState::cancelled;
    live.repository().updateSession(cancelled);
    live.restart();
    testing::waitFor(live.scan().restoreLastSession());
    ASSERT_EQ(live.scan().session()->state, ScanSessionState::cancelled);
    {
        const auto owned = testing::overviewOver(live.model(), true);
        auto& view = *owned;
        view.setSuggestions(suggestions);
        shoot(view, "overview-cancelled", 60);
    }
    // Sparse files of unknown kind, which take no bytes on disk, beside small text files; the counts
    // grouped as in the C locale of a plain environment.
    const IcuDefaults plain("en_US_POSIX", "UTC");
    for (int index = 1; index <= 3; ++index) {
        live.fixture().sparseFile("sparse/blob-" + std::to_string(index), 1'000'000'000);
        live.fixture().file("sparse/notes-" + std::to_string(index) + ".txt", std::string(4000, 'x'));
    }
    for (int index = 0; index < 1200; ++index)
        live.fixture().sparseFile("sparse/logs/run-" + std::to_string(index) + ".log", 4096);
    const auto owned = testing::overviewOver(live.model(), true);
    auto& view = *owned;
    view.setSuggestions({});
    live.scanFolder(live.fixture().path("sparse"), "Sparse", UserSettings{}.retentionThreshold);
    shoot(view, "overview-sparse", 40);
}

// An unknown folder of a toolchain, and pictures in folders by year beside each other.
void addToolchainAndPictures(FixtureBuilder& fixture) {
    for (const auto* file :
         {"home/.conda/pkgs/numpy-1.26.4/lib/libnumpy.so", "home/.conda/envs/base/bin/python"})
        fixture.file(file, 2'000'000);
    for (const auto& [year, size] :
         {std::pair{"2022", 266'000}, std::pair{"2023", 2'500'000}, std::pair{"2024", 6'200'000}})
        fixture.file(std::string("home/Pictures/") + year + "/IMG_0001.jpg", size);
    fixture.file("home/Pictures/2024/IMG_0002.jpg", 1'200'000);
}

// The storage map of the sample home, classified as if it were the user's home: its root, a folder
// whose tiles hold inner tiles, a highlighted category, and a selected tile beside a hovered one.
TEST(Screenshots, StorageMapInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    testing::MapSurroundings surroundings;
    const auto home = SampleHome::build(surroundings.fixture(), Date::now());
    addToolchainAndPictures(surroundings.fixture());
    const auto root = home.home().string();
    const auto engine = classificationEngineForFixture(root);
    surroundings.restore(*testing::scannedTree(root, engine), root);
    auto& model = surroundings.model();
    ExplorerController explorer(engine, std::make_shared<FakeApplicationInventory>());
    const auto context = surroundings.contextWith(explorer);
    const auto refresh = [&] {
        explorer.refresh(model.scan().tree(), model.settings().settings().sizeMode,
                         model.scan().treeRevision());
        // The safety pass folds the full verdicts in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !explorer.snapshot()->effectiveSafety.empty(); },
                                    testing::patience));
    };
    refresh();
    StorageMapView map(context, true);
    map.resize(900, 560);
    map.show();
    const auto shoot = [&map](const QString& name) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
            map.setPalette(desktopPalette(appearance));
            QCoreApplication::processEvents();
            const auto image = grab(map, map.size());
            EXPECT_GT(distinctColours(image), 30u);
            // Between the edge and the first tiles lies the map's own background.
            EXPECT_EQ(image.pixelColor(3, image.height() / 2).rgb(),
                      MapPainter::background().resolved(appearance).rgb());
            save(image, name + "-" + suffix(appearance));
        }
    };
    shoot("map-root");

    explorer.setFocusID(*model.scan().tree()->nodeIDForPath(root + "/Library"));
    refresh();
    ASSERT_GT(map.placedTiles().size(), 3u);
    shoot("map-folder");

    // The family of the largest tile stands out; the others fade.
    const auto family = rootCategory(map.placedTiles().front().tile->displayCategory);
    explorer.setHighlightedFamilies({family});
    EXPECT_TRUE(map.flags(*map.placedTiles().front().tile).isEmphasised);
    EXPECT_TRUE(std::ranges::any_of(
        map.placedTiles(), [&](const PlacedTile& placed) { return !map.flags(*placed.tile).isEmphasised; }));
    shoot("map-highlight");
    explorer.setHighlightedFamilies({});

    const auto& placed = map.placedTiles();
    explorer.setSelectedID(placed[0].tile->identity.node);
    QTest::mouseMove(&map, placed[1].rect.center().toPoint());
    ASSERT_TRUE(map.hoverCard().isVisible());
    shoot("map-selected-hovered");
}

// The review, result and history screens in each of their states: nothing to review, a review with
// high-risk items and an interrupted earlier cleanup, the same after a dry run, the result of a run
// in which one item failed, the result of a run whose journal could not be written, and the history.
TEST(Screenshots, CleanupScreensInEachStateInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    FixtureBuilder fixture{"CleanupScreenshots"};
    const auto home = fixture.path("home");
    struct Item {
        const char* path;
        std::int64_t bytes;
        SafetyLevel safety;
        bool active;
    };
    const Item items[] = {
        {"Library/Caches/com.example.Browser", 1'840'000'000, SafetyLevel::safe, false},
        {"Library/Developer/Xcode/DerivedData/Sorvik-abcdef", 6'210'000'000, SafetyLevel::lowRisk, true},
        {"Downloads/Installer-2023.dmg", 912'000'000, SafetyLevel::reviewRequired, false},
        {"Library/Logs/DiagnosticReports", 48'000'000, SafetyLevel::safe, false},
        {"Documents/Old Projects/archive.zip", 2'400'000'000, SafetyLevel::highRisk, false},
        {"Library/Application Support/Example/backup.db", 730'000'000, SafetyLevel::highRisk, false},
    };
    for (const auto& item : items)
        fixture.file(std::string("home/") + item.path, 100);
    fixture.directory("trash");
    auto journal =
        std::make_shared<testing::RecordingJournal>(std::make_shared<InMemoryCleanupJournalRepository>());
    auto trash = std::make_shared<SimulatedTrashService>(fixture.path("trash"));
    CleanupController cleanup(ProtectedPathPolicy(home, {}), trash, journal,
                              std::make_shared<RecordingAnnouncer>());
    const ClassificationEngine engine(home, RuleCatalog::builtIn());
    SuggestionsController suggestions(engine, nullptr);
    ExplorerController explorer(engine, std::make_shared<FakeApplicationInventory>());
    testing::RecordingAppActions actions(explorer);
    auto workspace = std::make_shared<RecordingWorkspaceActions>();
    LinkController links(Gallery::supportOnly(), workspace);
    const auto add = [&] {
        for (const auto& item : items)
            cleanup.addCandidate(
                testing::candidate(home + "/" + item.path,
                                   {.bytes = item.bytes, .safety = item.safety, .activelyUsed = item.active}),
                nullptr, home);
    };

    const auto shoot = [](QWidget& view, const QString& name,
                          const std::function<void(const QImage&)>& check = {}) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
            onCanvas(view, appearance);
            view.resize(1040, 760);
            view.show();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            const auto image = grab(view, view.size());
            EXPECT_GT(distinctColours(image), 20u);
            save(image, name + "-" + suffix(appearance));
            if (check)
                check(image);
        }
    };
    {
        CleanupReviewView view(cleanup, suggestions, actions, workspace, links);
        shoot(view, "cleanup-review-empty");
    }
    add();
    JournalRecoveryReport recovery;
    recovery.interruptedOperations = 1;
    recovery.notMoved.resize(2);
    recovery.needsVerification.resize(1);
    cleanup.setRecovery(recovery);
    cleanup.setConfirmedHighRiskIDs({home + "/" + items[4].path});
    {
        CleanupReviewView view(cleanup, suggestions, actions, workspace, links);
        auto& confirmation = view.review()->confirmation();
        shoot(view, "cleanup-review-high-risk",
              [&](const QImage& image) { expectReadable(image, confirmationOf(view, confirmation)); });
        // Scrolled down to the toggle of the item not yet confirmed.
        auto& list = view.review()->list();
        list.scrollToBottom();
        shoot(view, "cleanup-review-high-risk-toggle", [&](const QImage& image) {
            int toggles = 0;
            for (int row = 0; row < list.rows().rowCount(); ++row)
                if (const auto* skipped = std::get_if<CleanupRow::Skipped>(&list.rows().row(row).value);
                    skipped && !list.targetRect(row, CleanupList::Target::control).isEmpty()) {
                    SCOPED_TRACE(row);
                    ++toggles;
                    expectReadable(
                        image, checkboxOf(view, list, row, CleanupList::Target::control, skipped->confirmed));
                }
            EXPECT_EQ(toggles, 1);
        });
        testing::waitFor(cleanup.runDryRun());
        cleanup.setConfirmed(true);
        shoot(view, "cleanup-review-dry-run",
              [&](const QImage& image) { expectReadable(image, confirmationOf(view, confirmation)); });
    }
    trash->setFailure(TrashServiceError(TrashServiceError::Case::locked), "Installer-2023.dmg");
    testing::waitFor(cleanup.execute());
    testing::waitFor(cleanup.restore(cleanup.lastReport()->moved.front()));
    {
        CleanupReviewView view(cleanup, suggestions, actions, workspace, links);
        ASSERT_NE(view.result(), nullptr);
        shoot(view, "cleanup-result-failure");
    }
    {
        HistoryView view(cleanup);
        testing::waitFor(cleanup.reloadHistory());
        shoot(view, "cleanup-history");
    }
    // A run cut off after 35 of its 200 items, and one whose entries were lost with a damaged database.
    const CleanupOperation lost{Uuid::random(),
                                Date{Date::now().secondsSinceReference - 60},
                                Date{Date::now().secondsSinceReference - 59},
                                CleanupOperationState::completed,
                                false,
                                10'500'000,
                                10'500'000,
                                1};
    journal->stored->saveOperation(lost);
    const CleanupOperation cut{Uuid::random(), Date::now(), Date::now(), CleanupOperationState::interrupted,
                               false,          20'480'000,  3'584'000,   200};
    journal->stored->saveOperation(cut);
    for (int index = 0; index < 36; ++index) {
        CleanupJournalEntry entry;
        entry.id = Uuid::random();
        entry.operationID = cut.id;
        entry.originalPath =
            home + "/Library/Caches/com.example.Browser/Cache_Data/f_" + std::to_string(index);
        entry.trashPath =
            index < 35 ? std::optional(fixture.path("trash/f_" + std::to_string(index))) : std::nullopt;
        entry.allocatedBytes = 102'400;
        entry.status = index < 35 ? CleanupEntryStatus::movedToTrash : CleanupEntryStatus::skipped;
        journal->stored->saveEntry(entry);
    }
    {
        HistoryView view(cleanup);
        testing::waitFor(cleanup.reloadHistory());
        shoot(view, "cleanup-history-interrupted");
        view.setSelectedOperation(lost.id);
        EXPECT_FALSE(view.lostEntries().isHidden());
        shoot(view, "cleanup-history-lost-entries");
    }
    cleanup.setLastReport(std::nullopt);
    journal->failOperation = [](const CleanupOperation&) { return true; };
    cleanup.setConfirmed(true);
    testing::waitFor(cleanup.execute());
    {
        CleanupReviewView view(cleanup, suggestions, actions, workspace, links);
        ASSERT_NE(view.result(), nullptr);
        shoot(view, "cleanup-result-journal-error");
    }
}

// Every tab of the settings window, with exclusions to list and every link configured.
TEST(Screenshots, SettingsWindowInLightAndDark) {
    FixtureBuilder fixture{"SettingsScreenshots"};
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    SorvikApp app(AppEnvironment::live(LaunchOptions{}, release("sorvik.app")),
                  std::make_shared<RecordingAnnouncer>(), std::make_shared<ScriptedFolderPanel>(),
                  std::make_shared<ScriptedFilePanel>());
    app.model().settings().update([](UserSettings& settings) {
        settings.exclusions = {
            "/home/me/Videos/Raw footage",
            "/home/me/Projects/archive/2019/client-work/very/deep/folder/with/a/long/name"};
    });
    app.openWindow("settings");
    auto* window = qobject_cast<QTabWidget*>(app.window("settings"));
    ASSERT_NE(window, nullptr);
    const QStringList names{"general", "scanning", "knowledge", "privacy", "support"};
    for (int index = 0; index < window->count(); ++index) {
        window->setCurrentIndex(index);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(names[index].toStdString() + " " + suffix(appearance));
            window->setPalette(desktopPalette(appearance));
            QTest::qWait(50);
            const auto image = grab(*window, window->size());
            EXPECT_GT(distinctColours(image), 20u);
            save(image, "settings-" + names[index] + "-" + suffix(appearance));
            // A pane taller than the window, scrolled to its end as well.
            auto* form = window->currentWidget()->findChild<QScrollArea*>();
            if (!form || form->verticalScrollBar()->maximum() == 0)
                continue;
            form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
            save(grab(*window, window->size()), "settings-" + names[index] + "-end-" + suffix(appearance));
            form->verticalScrollBar()->setValue(0);
        }
    }
}

// The explanation section with a described entry, with sources that disagree and without any
// assessment; the sheets of a community search and of the pack's sources; and the knowledge pane
// after an install, each in light and dark.
TEST(Screenshots, KnowledgeScreensInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    testing::KnowledgeScreenFixture screens("KnowledgeScreenshots");
    const auto path = screens.home + "/Library/Caches/com.example.Notes";
    const auto described = testing::describedCache();
    auto agreeing = described.fields();
    agreeing.knowledge->conflicts.clear();
    agreeing.knowledge->isCommunityInformed = false;
    auto unassessed = described.fields();
    unassessed.knowledge.reset();
    unassessed.sourceReferences.clear();
    unassessed.lastVerifiedAt.reset();
    unassessed.evidenceTier = EvidenceTier::modelInference;
    SettingsStore settings(std::make_shared<InMemorySettingsRepository>(UserSettings{}));
    screens.panel->fileAnswer = screens.offer(screens.knowledge.base().pack().version + 1, {"alpha", "beta"});

    const auto shoot = [](QWidget& page, QSize size, const QString& name) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
            onCanvas(page, appearance);
            QCoreApplication::processEvents();
            const auto image = grab(page, size);
            EXPECT_GT(distinctColours(image), 8u);
            save(image, name + "-" + suffix(appearance));
        }
    };
    const auto shootSection = [&](ClassificationResult classification, const QString& name) {
        QWidget page;
        QVBoxLayout column(&page);
        column.setContentsMargins(16, 16, 16, 16);
        auto section = screens.section(std::move(classification), path);
        column.addWidget(section.get());
        column.addStretch(1);
        page.setFixedWidth(372);
        page.show();
        shoot(page, {372, page.heightForWidth(372)}, name);
    };
    shootSection(ClassificationResult(agreeing), "knowledge-section-entry");
    shootSection(described, "knowledge-section-conflict");
    shootSection(ClassificationResult(unassessed), "knowledge-section-unassessed");

    CommunitySearchSheet search(CommunitySearchQueryBuilder{screens.knowledge.makeRedactor()}.makeRequest(
                                    path, CommunitySearchDestination::web),
                                screens.links);
    search.adjustSize();
    shoot(search, search.size(), "knowledge-community-search");

    KnowledgeSourcesSheet sources(screens.knowledge.base().pack(), screens.links);
    shoot(sources, sources.size(), "knowledge-sources");

    KnowledgeSettings pane(screens.knowledge, settings, screens.links, screens.actions);
    pane.installButton()->click();
    pane.detailsHeader().click();
    shoot(pane, {560, 900}, "knowledge-pane");
}

// The explorer screen in map and list modes beside the inspector, and the inspector alone for a
// safe, a review-required and a protected node of the sample home, with both of its cards open.
TEST(Screenshots, ExplorerAndInspectorInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    testing::MapSurroundings surroundings;
    const auto home = SampleHome::build(surroundings.fixture(), Date::now());
    addToolchainAndPictures(surroundings.fixture());
    const auto root = home.home().string();
    const auto engine = classificationEngineForFixture(root);
    surroundings.restore(*testing::scannedTree(root, engine), root);
    auto& model = surroundings.model();
    const auto& tree = model.scan().tree();
    ExplorerController explorer(engine, std::make_shared<FakeApplicationInventory>());
    InspectorController inspector(engine, std::make_shared<FakeApplicationInventory>());
    const auto context = surroundings.contextWith(explorer);
    const auto inspect = [&](NodeID id) {
        inspector.load(id, tree, model.scan().treeRevision());
        testing::waitFor(inspector.loadTask()->finished());
    };

    QWidget page;
    QHBoxLayout row(&page);
    row.setContentsMargins(0, 0, 0, 0);
    row.setSpacing(0);
    ExplorerView view(context, true);
    NodeInspectorView panel(inspector, context, surroundings.knowledge());
    panel.setFixedWidth(DetailView::inspectorIdealWidth);
    row.addWidget(&view, 1);
    row.addWidget(&panel);
    page.resize(1240, 720);
    page.show();
    explorer.setFocusID(*tree->nodeIDForPath(root + "/Library/Caches"));
    explorer.refresh(tree, SizeMode::allocated, model.scan().treeRevision());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !explorer.snapshot()->effectiveSafety.empty(); }, testing::patience));
    const auto selected = explorer.snapshot()->rows.front().id;
    explorer.setSelectedID(selected);
    inspect(selected);
    const auto shoot = [](QWidget& widget, const QString& name) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
            onCanvas(widget, appearance);
            QTest::qWait(50);
            const auto image = grab(widget, widget.size());
            EXPECT_GT(distinctColours(image), 30u);
            save(image, name + "-" + suffix(appearance));
        }
    };
    shoot(page, "explorer-map");
    explorer.setMode(ExplorerMode::list);
    shoot(page, "explorer-list");
    // Narrower, as beside the inspector on a smaller window: the Name keeps its room.
    page.resize(900, 720);
    shoot(page, "explorer-list-narrow");
    page.resize(1240, 720);
    explorer.setSearchText("ca");
    explorer.refresh(tree, SizeMode::allocated, model.scan().treeRevision());
    shoot(page, "explorer-search");
    explorer.setSearchText({});

    // The first node of each level, in the order the paths are tried.
    panel.setFixedSize(360, 1500);
    const std::vector<std::string> candidates{"/Library/Caches/com.apple.Safari",
                                              "/Downloads/photos-export.zip",
                                              "/Downloads/ExampleInstaller.dmg",
                                              "/Documents/Thesis.docx",
                                              "/.ssh",
                                              "/Library/Keychains"};
    for (const auto& [level, name] : {std::pair{SafetyLevel::safe, "inspector-safe"},
                                      std::pair{SafetyLevel::reviewRequired, "inspector-review"},
                                      std::pair{SafetyLevel::protected_, "inspector-protected"}}) {
        bool found = false;
        for (const auto& candidate : candidates) {
            const auto id = tree->nodeIDForPath(root + candidate);
            if (!id)
                continue;
            inspect(*id);
            if (inspector.classification() && inspector.classification()->safetyLevel() == level) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found) << name;
        for (auto* card : panel.widget()->findChildren<DisclosureCard*>())
            card->setExpanded(true);
        shoot(panel, name);
    }

    // A name that holds "&", a tag and quotes, in the header and in its tooltip as it is.
    {
        const auto id = tree->nodeIDForPath(root + "/" + std::string(SampleHome::Path::document));
        ASSERT_TRUE(id);
        inspect(*id);
        auto odd = *tree->node(*id);
        odd.name = testing::oddName.toStdString();
        panel.present(NodeInspectorView::Inspected{
            odd, inspector.classification(), inspector.metadata(), std::nullopt, {}});
        panel.setFixedSize(DetailView::inspectorIdealWidth, 900);
        shoot(panel, "inspector-odd-name");
        auto* name = panel.widget()->findChild<QLabel*>("inspectorName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), testing::oddName);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            qApp->setPalette(desktopPalette(appearance));
            QToolTip::showText(name->mapToGlobal(QPoint(8, 8)), name->toolTip(), name);
            QWidget* tip = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (auto* widget : QApplication::topLevelWidgets())
                    if (widget->objectName() == "qtooltip_label" && widget->isVisible())
                        tip = widget;
                return tip != nullptr;
            }));
            EXPECT_EQ(testing::shownToolTip(static_cast<QLabel*>(tip)->text()), testing::oddName);
            save(tip->grab().toImage(), QString("inspector-odd-name-tooltip-") + suffix(appearance));
            QToolTip::hideText();
        }
        qApp->setPalette(QPalette());
    }

    // A folder the knowledge describes under a long title beside a long kind of content, with
    // feedback given on its explanation: at the column's first width and its narrowest, the badges,
    // the title with its tag and the feedback row keep within the pane.
    {
        const auto id = tree->nodeIDForPath(root + "/Library/Caches");
        ASSERT_TRUE(id);
        inspect(*id);
        const auto described = testing::describedUnderALongTitle();
        const auto node = *tree->node(*id);
        auto& knowledge = model.knowledge();
        knowledge.setFeedback(
            {KnowledgeSection::makeFeedback(described, node.path(), knowledge, FeedbackVerdict::accurate)});
        panel.present(NodeInspectorView::Inspected{node, described, inspector.metadata(), std::nullopt, {}});
        for (auto* card : panel.widget()->findChildren<DisclosureCard*>())
            card->setExpanded(true);
        for (const auto& [width, name] :
             {std::pair{DetailView::inspectorIdealWidth, QString("inspector-feedback-given")},
              std::pair{DetailView::inspectorMinimumWidth, QString("inspector-feedback-given-narrow")}}) {
            panel.setFixedSize(width, 1500);
            shoot(panel, name);
            EXPECT_LE(panel.widget()->width(), panel.viewport()->width()) << name.toStdString();
        }
        knowledge.setFeedback({});
    }

    // An unknown folder and a folder with related items, at the column's first width and its
    // narrowest, with both cards open: the page is never wider than the pane.
    for (const auto& [relative, name] : {std::pair{"/.conda", QString("inspector-conda")},
                                         std::pair{"/Pictures/2024", QString("inspector-related")}}) {
        const auto id = tree->nodeIDForPath(root + relative);
        ASSERT_TRUE(id) << relative;
        inspect(*id);
        for (auto* card : panel.widget()->findChildren<DisclosureCard*>())
            card->setExpanded(true);
        for (const auto& [width, suffixed] :
             {std::pair{DetailView::inspectorIdealWidth, name},
              std::pair{DetailView::inspectorMinimumWidth, name + "-narrow"}}) {
            panel.setFixedSize(width, 1700);
            shoot(panel, suffixed);
            EXPECT_LE(panel.widget()->width(), panel.viewport()->width()) << suffixed.toStdString();
        }
    }
}

// In the fixture's own XDG folders, with `home` as the user's: has an unprivileged user scan the home
// into the store the application restores at launch, then launches it past the onboarding, its main
// window shown once the scan is restored.
void launchOverStoredScan(FixtureBuilder& fixture, ScopedEnvironment& variables, const std::string& home,
                          std::unique_ptr<SorvikApp>& app) {
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    variables.set("HOME", home);
    ASSERT_TRUE(testing::storeScanAsUnprivilegedUser(home));
    app = std::make_unique<SorvikApp>(
        AppEnvironment::live(LaunchOptions{}, release("sorvik.app")), std::make_shared<RecordingAnnouncer>(),
        std::make_shared<ScriptedFolderPanel>(), std::make_shared<ScriptedFilePanel>());
    app->model().settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    app->mainWindow().show();
    ASSERT_TRUE(testing::eventually([&] { return app->model().scan().tree() != nullptr; }));
}

// The explorer's list beside the inspector.
void showListBesideInspector(AppModel& model) {
    model.setSection(AppSection::explorer);
    model.explorer().setMode(ExplorerMode::list);
    model.setShowInspector(true);
}

// The list the window shows.
NodeTableView* shownTable(QWidget& window) {
    for (auto* table : window.findChildren<NodeTableView*>())
        if (table->isVisible())
            return table;
    return nullptr;
}

// The explorer over a scan that could not read two folders, in the main window beside the
// inspector: the map and the list at the home, then two levels down with the sealed folder selected.
TEST(Screenshots, ExplorerWithUnreadableFoldersInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    FixtureBuilder fixture{"UnreadableScreenshots"};
    ScopedEnvironment variables;
    const auto home = testing::unreadableHome(fixture, Date::now()).home().string();
    std::unique_ptr<SorvikApp> app;
    ASSERT_NO_FATAL_FAILURE(launchOverStoredScan(fixture, variables, home, app));
    auto& window = app->mainWindow();
    const auto shoot = [&window](const QString& name) { shootWindow(window, name); };
    auto& model = app->model();
    const auto& tree = *model.scan().tree();
    model.setSection(AppSection::explorer);
    model.selectNode(tree.nodeIDForPath(home + "/Private"));
    ASSERT_TRUE(testing::eventually([&] { return model.inspector().classification().has_value(); }));
    shoot("explorer-unreadable-map-home");
    model.explorer().setMode(ExplorerMode::list);
    shoot("explorer-unreadable-list-home");
    model.revealInExplorer(*tree.nodeIDForPath(home + "/" + std::string(testing::sealed)),
                           AppSection::explorer);
    ASSERT_TRUE(testing::eventually([&] { return model.inspector().classification().has_value(); }));
    shoot("explorer-unreadable-list-deeper");
    model.explorer().setMode(ExplorerMode::map);
    shoot("explorer-unreadable-map-deeper");

    // The overview's totals leave out the unreadable folders: they read as lower bounds.
    model.setSection(AppSection::overview);
    shoot("overview-unreadable");
    auto* overview = window.findChild<OverviewView*>();
    ASSERT_NE(overview, nullptr);
    ASSERT_NE(overview->storageCard(), nullptr);
    EXPECT_TRUE(overview->storageCard()->scannedTile().value().startsWith("At least "));
    EXPECT_TRUE(overview->storageCard()->filesTile().value().startsWith("At least "));

    // The list at the window's smallest width beside the inspector, the one its window manager is
    // told: the Name keeps room for a readable name, or shows its names whole.
    showListBesideInspector(model);
    model.revealInExplorer(*tree.nodeIDForPath(home + "/Private"), AppSection::explorer);
    const int smallest = window.windowHandle()->minimumWidth();
    shootWindow(window, "explorer-list-smallest", {smallest, 760});
    auto* table = shownTable(window);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(testing::keepsNamesReadable(*table));
}

// A home of short names holding a folder the scan could not read, its list beside the inspector at
// the window's first width and its smallest: the Name gives the room its names do not need to the
// other columns, a title cut short ends in an ellipsis, and the header's line on the unread folder
// keeps to two lines.
TEST(Screenshots, ExplorerListOfShortNamesInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    FixtureBuilder fixture{"ShortNamesScreenshots"};
    ScopedEnvironment variables;
    for (const auto& [file, size] :
         {std::pair{"home/Music/song.flac", 4'000'000}, std::pair{"home/Downloads/setup.zip", 2'000'000},
          std::pair{"home/Readable/notes.txt", 10'000}, std::pair{"home/Readable/Sealed/letter.txt", 20'000}})
        fixture.file(file, size);
    fixture.makeUnreadable("home/Readable/Sealed");
    const auto home = fixture.path("home");
    std::unique_ptr<SorvikApp> app;
    ASSERT_NO_FATAL_FAILURE(launchOverStoredScan(fixture, variables, home, app));
    auto& model = app->model();
    auto& window = app->mainWindow();
    showListBesideInspector(model);
    model.selectNode(model.scan().tree()->nodeIDForPath(home + "/Readable"));
    ASSERT_TRUE(testing::eventually([&] { return model.inspector().classification().has_value(); }));
    shootWindow(window, "explorer-list-short-names");
    shootWindow(window, "explorer-list-short-names-smallest", {window.windowHandle()->minimumWidth(), 760});
    auto* table = shownTable(window);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(testing::keepsNamesReadable(*table));
    auto* view = window.findChild<ExplorerView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->header()->scanStateLabel(), nullptr);
    EXPECT_LE(view->header()->scanStateLabel()->shownLines().size(), ScanStateLine::maximumLines);
}

// The explorer in a project folder of the home, beside the inspector at the window's smallest width:
// every crumb the header shows stands whole in its row, its name whole or its first characters and
// an ellipsis with the whole name in its tooltip, and the focused folder's keeps its first characters
// before its parents'.
TEST(Screenshots, ExplorerBreadcrumbsAtTheSmallestWindowInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    FixtureBuilder fixture{"BreadcrumbScreenshots"};
    ScopedEnvironment variables;
    for (const auto& [file, size] : {std::pair{"juergen.mueller-workstation/proj/main.cpp", 40'000},
                                     std::pair{"juergen.mueller-workstation/proj/README", 2'000},
                                     std::pair{"juergen.mueller-workstation/Downloads/setup.zip", 2'000'000}})
        fixture.file(file, size);
    const auto home = fixture.path("juergen.mueller-workstation");
    std::unique_ptr<SorvikApp> app;
    ASSERT_NO_FATAL_FAILURE(launchOverStoredScan(fixture, variables, home, app));
    auto& model = app->model();
    auto& window = app->mainWindow();
    showListBesideInspector(model);
    model.revealInExplorer(*model.scan().tree()->nodeIDForPath(home + "/proj/main.cpp"),
                           AppSection::explorer);
    ASSERT_TRUE(testing::eventually([&] { return model.inspector().classification().has_value(); }));
    shootWindow(window, "explorer-breadcrumbs-smallest", {window.windowHandle()->minimumWidth(), 760});

    auto* view = window.findChild<ExplorerView*>();
    ASSERT_NE(view, nullptr);
    const auto& crumbs = view->header()->breadcrumbs();
    ASSERT_EQ(crumbs.size(), 2u);
    ASSERT_EQ(crumbs.back()->text(), "proj");
    auto* row = window.findChild<BreadcrumbTrail*>("explorerBreadcrumbs");
    ASSERT_NE(row, nullptr);
    const auto room = row->rect();
    for (const auto* crumb : crumbs) {
        SCOPED_TRACE(crumb->text().toStdString());
        ASSERT_TRUE(crumb->isVisible());
        const QRect shown(crumb->mapTo(row, QPoint(0, 0)), crumb->size());
        EXPECT_TRUE(room.contains(shown)) << "the crumb is cut by the row's edge";
        const auto text = crumb->shownText();
        if (crumb->isElided()) {
            EXPECT_TRUE(text.endsWith(QChar(0x2026)));
            EXPECT_TRUE(crumb->text().startsWith(text.left(text.size() - 1)));
            EXPECT_EQ(testing::shownToolTip(crumb->toolTip()), crumb->text());
        } else {
            EXPECT_EQ(text, crumb->text());
        }
    }
    // The focused folder's crumb keeps its first characters before its parents'.
    EXPECT_GE(crumbs.back()->shownText().size(), 4);
    if (crumbs.back()->isElided()) {
        EXPECT_EQ(crumbs.front()->width(), crumbs.front()->minimumSizeHint().width());
    }
}

// The explorer over a scan that listed a folder's names but could not examine its entries: the
// list in the folder holding it, with the folder in the inspector, its details open, the map there
// and in the folder, and the overview.
TEST(Screenshots, ExplorerWithAFolderReadInPartInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    FixtureBuilder fixture{"PartlyReadScreenshots"};
    ScopedEnvironment variables;
    const auto home = testing::partlyReadHome(fixture, Date::now()).home().string();
    std::unique_ptr<SorvikApp> app;
    ASSERT_NO_FATAL_FAILURE(launchOverStoredScan(fixture, variables, home, app));
    auto& window = app->mainWindow();
    auto& model = app->model();
    const auto& tree = *model.scan().tree();
    const auto letters = *tree.nodeIDForPath(home + "/" + std::string(testing::letters));
    showListBesideInspector(model);
    model.revealInExplorer(letters, AppSection::explorer);
    ASSERT_TRUE(testing::eventually([&] { return model.inspector().classification().has_value(); }));
    shootWindow(window, "explorer-partly-read-list");
    auto* inspector = window.findChild<NodeInspectorView*>();
    ASSERT_NE(inspector, nullptr);
    for (auto* card : inspector->widget()->findChildren<DisclosureCard*>())
        card->setExpanded(card->header().objectName() == "inspectorDetails");
    shootWindow(window, "explorer-partly-read-list-details");
    model.explorer().setMode(ExplorerMode::map);
    shootWindow(window, "explorer-partly-read-map");
    model.explorer().focus(letters, model.scan().tree(), model.settings().settings().sizeMode,
                           model.scan().treeRevision());
    auto* map = window.findChild<StorageMapView*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(testing::eventually([&] { return !map->isTransitioning() && map->emptyNotice(); }));
    shootWindow(window, "explorer-partly-read-map-inside");
    model.setSection(AppSection::overview);
    shootWindow(window, "overview-partly-read");
}

// Shoots a screen of the review sections in light and in dark.
// With `layoutOnly`, only the layout's own posted events are delivered, so that a result computed
// meanwhile stays queued and the screen is shot in the state it had.
// `check` looks at each screenshot as it is taken.
void shootScreen(QWidget& view, const QString& name, bool layoutOnly = false,
                 const std::function<void(const QImage&)>& check = {}) {
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(name.toStdString() + " " + suffix(appearance));
        onCanvas(view, appearance);
        view.resize(1100, 760);
        view.show();
        if (layoutOnly) {
            // A layout can show widgets whose own layouts are then requested.
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        } else {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        const auto image = grab(view, view.size());
        EXPECT_GT(distinctColours(image), 8u);
        save(image, name + "-" + suffix(appearance));
        if (check)
            check(image);
    }
}

// Candidates of every group with origins, warnings and evidence, as a scan of a home gives them.
std::vector<CleanupCandidate> plantedSuggestions(const std::string& home) {
    struct Planted {
        const char* path;
        SuggestionGroup group;
        std::int64_t bytes;
        SafetyLevel safety;
        FileCategory category;
        bool active = false;
        bool community = false;
    };
    const Planted planted[] = {
        {".cache/pip", SuggestionGroup::safeCleanup, 1'240'000'000, SafetyLevel::safe, FileCategory::caches},
        {".cache/thumbnails", SuggestionGroup::safeCleanup, 310'000'000, SafetyLevel::safe,
         FileCategory::caches},
        {".cache/mozilla/firefox", SuggestionGroup::safeCleanup, 820'000'000, SafetyLevel::safe,
         FileCategory::caches, true},
        {".local/share/Trash", SuggestionGroup::safeCleanup, 96'000'000, SafetyLevel::safe,
         FileCategory::trash},
        {"Downloads/ubuntu-22.04.iso", SuggestionGroup::reviewRecommended, 4'700'000'000,
         SafetyLevel::reviewRequired, FileCategory::oldInstallers},
        {".local/share/Steam/steamapps/shadercache", SuggestionGroup::reviewRecommended, 2'100'000'000,
         SafetyLevel::lowRisk, FileCategory::caches, false, true},
        {"Videos/wedding-raw.mov", SuggestionGroup::largeButImportant, 12'400'000'000, SafetyLevel::highRisk,
         FileCategory::largeMedia},
        {"Projects/web/node_modules", SuggestionGroup::developerArtifacts, 1'560'000'000, SafetyLevel::safe,
         FileCategory::developerArtifacts},
        {".gnupg", SuggestionGroup::unknownItems, 120'000'000, SafetyLevel::protected_,
         FileCategory::unknown},
    };
    std::vector<CleanupCandidate> candidates;
    std::uint32_t node = 1;
    for (const auto& item : planted) {
        ClassificationResult::Fields verdict;
        verdict.category = item.category;
        verdict.safetyLevel = item.safety;
        verdict.confidence = 0.85;
        verdict.riskScore = item.safety == SafetyLevel::safe ? 0.05 : 0.6;
        verdict.explanation = "Files the application downloads again or rebuilds when it needs them.";
        verdict.recommendedAction = RecommendedAction::moveToTrash;
        verdict.ruleIdentifier = "screenshot";
        verdict.origin = std::string(item.category == FileCategory::developerArtifacts ? "npm" : "Firefox");
        verdict.evidence = {{.kind = Evidence::Kind::location, .summary = "Lies in a cache folder"},
                            {.kind = Evidence::Kind::modificationAge, .summary = "Not changed for 94 days"},
                            {.kind = Evidence::Kind::reproducibility, .summary = "Rebuilt on demand"}};
        if (item.community) {
            KnowledgeAssessment knowledge;
            knowledge.isCommunityOnly = true;
            verdict.knowledge = knowledge;
        }
        CleanupCandidate::Fields fields;
        fields.url = home + "/" + item.path;
        fields.name = std::filesystem::path(item.path).filename().string();
        fields.nodeID = NodeID(node++);
        fields.kind = NodeKind::directory;
        fields.allocatedBytes = item.bytes;
        fields.logicalBytes = item.bytes;
        fields.classification = ClassificationResult(verdict);
        fields.group = item.group;
        fields.modifiedAt = Date::fromUnixSeconds(1'700'000'000);
        fields.appearsActivelyUsed = item.active;
        candidates.emplace_back(fields);
    }
    return candidates;
}

// The suggestions screen before a scan, while suggestions are computed, with its groups (one row
// open, then scrolled under a pinned header) and with nothing to suggest.
TEST(Screenshots, SuggestionsInEachStateInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    testing::LiveModel live("SuggestionsScreenshots");
    auto& model = live.model();
    auto workspace = std::make_shared<RecordingWorkspaceActions>();
    const SuggestionsView::Services services{
        model.scan(), model.suggestions(), model.duplicates(), model.cleanup(), model, workspace};
    {
        SuggestionsView view(services);
        shootScreen(view, "suggestions-no-scan");
    }
    live.scanDisk();
    {
        SuggestionsView view(services);
        shootScreen(view, "suggestions-none");
        const auto rebuild = model.suggestions().rebuild(model.scan().tree(), model.settings().settings());
        ASSERT_EQ(view.shown(), SuggestionsView::Shown::waiting);
        shootScreen(view, "suggestions-analyzing", true);
        testing::waitFor(rebuild);
    }
    model.suggestions().setDuplicateCandidates(plantedSuggestions(live.fixture().path("disk")));
    model.addToReview(model.suggestions().duplicateCandidates()[1], std::nullopt);
    SuggestionsView view(services);
    auto& rows = view.list().rows();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.index(row).data().toString() == "shadercache")
            rows.toggleExpanded(row);
    shootScreen(view, "suggestions-list", false, [&](const QImage& image) {
        auto& list = view.list();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const auto* candidate = std::get_if<SuggestionRow::Candidate>(&rows.row(row).value);
            const auto rect = list.targetRect(row, SuggestionList::Target::checkbox);
            // A protected item's box takes no input and may recede.
            if (!candidate || candidate->candidate->safetyLevel() == SafetyLevel::protected_ ||
                !list.viewport()->rect().contains(rect))
                continue;
            SCOPED_TRACE(row);
            auto box = checkboxOf(view, list, row, SuggestionList::Target::checkbox, candidate->inReview);
            // The target reaches past the box on every side.
            box.control.adjust(4, 4, -4, -4);
            box.labelled = false;
            expectReadable(image, box);
        }
    });
    view.list().verticalScrollBar()->setValue(view.list().visualRect(rows.index(3)).top());
    shootScreen(view, "suggestions-pinned");
}

// The duplicates screen without a scan, before an analysis, while one runs, after a failure, when
// nothing was found and with its groups.
TEST(Screenshots, DuplicatesInEachStateInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    // The copies lie in the application's home, so that they are the user's own wherever the fixture
    // lies (the temporary folder itself is a system root, whose items are never compared).
    FixtureBuilder disk("DuplicatesScreenshotsDisk");
    testing::LiveModel live("DuplicatesScreenshots", {}, disk.root().string());
    auto& model = live.model();
    auto workspace = std::make_shared<RecordingWorkspaceActions>();
    const auto services = [&](DuplicatesController& duplicates) {
        return DuplicatesView::Services{model.scan(),    duplicates, model.settings(),
                                        model.cleanup(), model,      workspace};
    };
    {
        DuplicatesView view(services(model.duplicates()));
        shootScreen(view, "duplicates-no-scan");
    }
    for (const auto* name : {"Photos/holiday.raw", "Backup/holiday.raw", "Downloads/holiday.raw"})
        disk.patternFile(name, 5, 2 * 1024 * 1024);
    for (const auto* name : {"Music/album/song.flac", "Backup/Music with a very long folder name that "
                                                      "does not fit/album/song.flac"})
        disk.patternFile(name, 9, 3 * 1024 * 1024);
    disk.setModificationDate(Date::fromUnixSeconds(1'600'000'000), "Photos/holiday.raw");
    live.scanFolder(disk.root().string(), "Disk");
    DuplicatesView view(services(model.duplicates()));
    shootScreen(view, "duplicates-start");
    model.startDuplicateScan();
    view.progress()->setProgress({DuplicateScanProgress::Stage::partialHashing, 5, 2, 4'194'304});
    shootScreen(view, "duplicates-progress");
    QSignalSpy phase(&model.duplicates(), &DuplicatesController::phaseChanged);
    while (model.duplicates().phase().isRunning())
        ASSERT_TRUE(phase.wait(20'000));
    model.addToReview(DuplicatesController::makeCandidate(model.duplicates().groups()[0].copies[0],
                                                          model.duplicates().groups()[0]),
                      std::nullopt);
    shootScreen(view, "duplicates-results", false, [&](const QImage& image) {
        auto& list = view.list();
        for (int row = 0; row < list.rows().rowCount(); ++row)
            if (const auto* copy = std::get_if<DuplicateRow::Copy>(&list.rows().row(row).value);
                copy && !copy->isKeeper) {
                SCOPED_TRACE(row);
                expectReadable(image,
                               checkboxOf(view, list, row, DuplicateList::Target::checkbox, copy->inReview));
            }
    });
    {
        DuplicatesController empty(std::make_shared<InMemoryFileHashCache>(), RuleCatalog::builtIn(),
                                   std::make_shared<RecordingAnnouncer>());
        DuplicatesView nothing(services(empty));
        testing::waitFor(empty.start(model.scan().tree(), {100 * 1024 * 1024, 4096, 2}));
        shootScreen(nothing, "duplicates-none");
    }
}

// The uninstall screen while the sandbox lacks the home folder, before an application is picked,
// with an application's items (one open, one matched by name) and leftovers found but kept, and with
// a running application's refusal.
TEST(Screenshots, UninstallInEachStateInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    testing::LiveModel live("UninstallScreenshots");
    // The applications are installed in the home, the place the policy judges as the user's own
    // wherever the fixture lies (the temporary folder itself is a system root, refused).
    FixtureBuilder fixture("UninstallScreenshots");
    const auto home = fixture.path("home");
    for (const auto& [id, name, version] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"org.example.Tool", "Tool", "2.4"},
             {"org.gnome.Maps", "Maps", ""},
             {"com.example.Editor", "Editor", "11.0.2"}})
        fixture.file("home/.local/share/applications/" + id + ".desktop",
                     "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + id + "\n" +
                         (version.empty() ? "" : "X-AppVersion=" + version + "\n"));
    fixture.file("home/.cache/org.example.Tool/cache.db", 40 * 4096);
    fixture.file("home/.config/org.example.Tool/settings.conf", 4096);
    fixture.file("home/.local/share/Tool/by-name.db", 3 * 4096);
    fixture.file("home/.local/state/org.example.Tool/log.txt", 2 * 4096);
    auto inventory = std::make_shared<FakeApplicationInventory>();
    UninstallController uninstall(std::make_shared<FolderApplicationCatalog>(
                                      std::vector{fixture.path("home/.local/share/applications")}),
                                  ClassificationEngine(home, RuleCatalog::builtIn()), inventory, home,
                                  std::make_shared<RecordingAnnouncer>());
    const auto view = [&](bool sandboxed) {
        return std::make_unique<UninstallView>(UninstallView::Services{
            uninstall, live.model().permissions(),
            std::make_shared<PermissionManager>(std::make_shared<InMemoryBookmarkStore>(), sandboxed, home),
            home, live.model()});
    };
    {
        const auto shown = view(true);
        testing::waitFor(uninstall.loadIfNeeded());
        shootScreen(*shown, "uninstall-access-banner");
    }
    const auto shown = view(false);
    testing::waitFor(uninstall.select(uninstall.applications().back()));
    QCoreApplication::processEvents();
    ASSERT_NE(shown->assessment(), nullptr);
    auto* items = shown->assessment()->items();
    ASSERT_NE(items, nullptr);
    for (int row = 0; row < items->rows().rowCount(); ++row)
        if (items->rows().index(row).data().toString() == "Tool")
            QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                              items->targetRect(row, UninstallItemList::Target::details).center());
    shootScreen(*shown, "uninstall-assessment", false, [&](const QImage& image) {
        for (int row = 0; row < items->rows().rowCount(); ++row)
            if (const auto& item = items->rows().row(row); item.enabled) {
                SCOPED_TRACE(row);
                expectReadable(
                    image, checkboxOf(*shown, *items, row, UninstallItemList::Target::toggle, item.ticked));
            }
    });
    inventory->running = {"org.example.tool"};
    testing::waitFor(uninstall.reload());
    shootScreen(*shown, "uninstall-refusal");
    uninstall.setSearch("Ma");
    testing::waitFor(uninstall.select(uninstall.applications().front()));
    shootScreen(*shown, "uninstall-nothing-found");
}

// History after a launch that found the database damaged where the journal keeps its entries: a
// run of 200 items that lost a page of them says so in its row, plain and selected, and above the
// items that could be read.
TEST(Screenshots, HistoryOfARunThatLostEntriesInLightAndDark) {
    const IcuDefaults icu("en_US", "UTC");
    testing::RecoveredJournal journal;
    journal.runAll();
    ASSERT_NO_FATAL_FAILURE(journal.relaunch(testing::RecoveredJournal::Damage::onePage));
    HistoryView view(journal.cleanup());
    testing::waitFor(journal.cleanup().reloadHistory());
    ASSERT_FALSE(view.lostEntries().isHidden());
    shootScreen(view, "cleanup-history-lost-rows");
    view.operationList().setCurrentIndex(view.operationList().model()->index(0, 0));
    shootScreen(view, "cleanup-history-lost-rows-selected");
}

} // namespace
} // namespace sorvik
