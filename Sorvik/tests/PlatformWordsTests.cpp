// No window or menu of the Linux build names the platform the product was first made for, its
// machine, its file manager or a permission that Linux lacks: the fixed texts of every built window
// are read offscreen, before and after a scan, in every section; and a Linux home scanned through
// the application shows none in any text a person can read or hear, the inspector's included.
#include "FuturesForTests.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Settings/SettingsView.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/LinuxHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "SorvikUninstall/FolderApplicationCatalog.hpp"
#include "SorvikUninstall/InstalledApplication.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace sorvik {
namespace {

// Where a text was read, and the text.
using Texts = std::vector<std::pair<QString, QString>>;

void addAction(const QAction& action, const QString& where, Texts& texts) {
    for (const auto& text : {action.text(), action.toolTip(), action.statusTip()})
        texts.emplace_back(where + " action " + action.objectName(), text);
}

// The texts of every item a view's model holds, in any role that holds text: what its delegates
// paint, its tooltips and what it tells assistive technology.
void addItems(const QAbstractItemModel& model, const QModelIndex& parent, const QString& where,
              Texts& texts) {
    for (int row = 0; row < model.rowCount(parent); ++row)
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const auto index = model.index(row, column, parent);
            for (int role = 0; role < Qt::UserRole + 64; ++role)
                if (const auto value = model.data(index, role); value.typeId() == QMetaType::QString)
                    texts.emplace_back(where + " item", value.toString());
            if (column == 0)
                addItems(model, index, where, texts);
        }
}

// What assistive technology reads from the interface and its descendants: names, descriptions,
// values and help of painted items (map tiles, rows) as well as of widgets.
void addAccessible(QAccessibleInterface* interface, const QString& where, Texts& texts, int depth = 0) {
    if (!interface || !interface->isValid() || depth > 64)
        return;
    for (const auto kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts.emplace_back(where + " accessible", interface->text(kind));
    for (int child = 0; child < interface->childCount(); ++child)
        if (auto* inner = interface->child(child); inner && !inner->object())
            addAccessible(inner, where, texts, depth + 1);
}

// Every text a person can read or hear from the window and its children, hidden ones included.
Texts textsOf(QWidget& window, const QString& where) {
    Texts texts;
    auto widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (const auto* widget : widgets) {
        const auto place = where + " " + widget->metaObject()->className() + " " + widget->objectName();
        for (const auto& text : {widget->toolTip(), widget->windowTitle(), widget->accessibleName(),
                                 widget->accessibleDescription(), widget->statusTip(), widget->whatsThis()})
            texts.emplace_back(place, text);
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.emplace_back(place, label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.emplace_back(place, button->text());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts.emplace_back(place, edit->placeholderText());
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            texts.emplace_back(place, menu->title());
        for (const auto* action : widget->actions())
            addAction(*action, place, texts);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model())
            addItems(*view->model(), view->rootIndex(), place, texts);
        addAccessible(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget)), place, texts);
    }
    for (const auto* action : window.findChildren<QAction*>())
        addAction(*action, where, texts);
    return texts;
}

// The texts that name the original platform, its machine, its file manager, its cloud, its folders,
// its application identifiers or its permission. Sorvik's own words are judged: the names of the
// applications installed, which a text may quote, are left out first.
Texts offending(const Texts& texts, const std::vector<InstalledApplication>& installed = {}) {
    static const QRegularExpression words(
        R"(\bMac\b|macOS|Macintosh HD|\bFinder\b|iCloud|\bApple\b|~/Library|bundle identifier|Full Disk Access)");
    Texts found;
    for (const auto& [where, text] : texts) {
        auto own = text;
        for (const auto& application : installed)
            own.remove(QString::fromStdString(application.name));
        if (words.match(own).hasMatch())
            found.emplace_back(where, text);
    }
    return found;
}

std::string describe(const Texts& texts) {
    std::string out;
    for (const auto& [where, text] : texts)
        out += where.toStdString() + ": " + text.toStdString() + "\n";
    return out;
}

// The applications installed are the fixture's: one of them is named with a word the check looks
// for, as a machine's own applications may be.
TEST(PlatformWords, NoWindowOrMenuNamesTheOriginalPlatform) {
    FixtureBuilder fixture("PlatformWords");
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    fixture.directory("HOME");
    fixture.file("XDG_DATA_DIRS/applications/shredder.desktop",
                 std::string_view("[Desktop Entry]\nType=Application\nName=Shredder Duplicate Finder\nExec=shredder\n"));
    fixture.file("disk/Projects/app/main.c", std::string(5000, 'x'));
    fixture.file("disk/Music/song.mp3", 20000);
    SorvikApp app(AppEnvironment::live(LaunchOptions{}, {}), std::make_shared<RecordingAnnouncer>(),
                  std::make_shared<ScriptedFolderPanel>(), std::make_shared<ScriptedFilePanel>());
    auto& window = app.mainWindow();
    window.show();
    Texts texts;
    const auto read = [&](QWidget& shown, const QString& where) {
        QTest::qWait(20);
        const auto more = textsOf(shown, where);
        texts.insert(texts.end(), more.begin(), more.end());
    };
    const auto readSections = [&](const QString& when) {
        for (const auto section : allAppSections) {
            app.model().setSection(section);
            read(window, when + " " + QString::fromUtf8(rawValue(section)));
        }
        read(window.scanButton().scopeMenu(), when + " scope menu");
    };

    read(window, "onboarding");
    app.model().settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    readSections("before a scan");

    QSignalSpy results(&app.model().scan(), &ScanController::resultsChanged);
    app.model().beginScan(
        ScanScope::make(ScanScopeKind::custom, fixture.path("disk"), "Disk", false, false, {}, 0));
    while (app.model().scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(20'000)) << "no result";
    app.model().setSection(AppSection::uninstall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.model().uninstall().applications().empty(); }, 20'000));
    readSections("after a scan");

    for (const auto* identifier : {"about", "settings"}) {
        app.openWindow(identifier);
        auto* opened = app.window(identifier);
        ASSERT_NE(opened, nullptr) << identifier;
        read(*opened, identifier);
    }
    const auto& installed = app.model().uninstall().applications();
    ASSERT_EQ(installed.size(), 1u) << "only the fixture's application is installed";
    EXPECT_EQ(installed.front().name, "Shredder Duplicate Finder");
    EXPECT_FALSE(offending(texts).empty()) << "its name is among the texts read";
    EXPECT_GT(texts.size(), 100u) << "the windows were read";
    EXPECT_TRUE(offending(texts, installed).empty()) << describe(offending(texts, installed));
}

// The Linux home in the fixture, scanned through the whole application, then every section, the
// inspector on one item of each category found, an application's leftovers, every settings pane and
// the About window.
class LinuxHomeThroughTheApplication : public ::testing::Test {
protected:
    FixtureBuilder fixture{"PlatformWordsLinux"};
    ScopedEnvironment variables;
    std::unique_ptr<SorvikApp> app;
    Texts texts;

    void SetUp() override {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        const auto home = LinuxHome::build(fixture, Date::now()).home().string();
        // A Flatpak application whose data the home holds, installed for the user.
        fixture.file("apps/org.gimp.GIMP.desktop",
                     std::string_view("[Desktop Entry]\nType=Application\nName=GIMP\nExec=gimp\n"));
        variables.set("HOME", home);
        auto environment = AppEnvironment::live(LaunchOptions{}, {});
        // The composition is complete and not yet shared, so the test may still choose the rules
        // (the built-in ones, for this home as a Linux home) and the applications installed.
        auto& own = const_cast<AppEnvironment&>(*environment);
        own.classifier =
            std::make_shared<const ClassificationEngine>(linuxClassificationEngineForFixture(home));
        own.applicationCatalog =
            std::make_shared<FolderApplicationCatalog>(std::vector<std::string>{fixture.path("apps")});
        app = std::make_unique<SorvikApp>(std::move(environment), std::make_shared<RecordingAnnouncer>(),
                                          std::make_shared<ScriptedFolderPanel>(),
                                          std::make_shared<ScriptedFilePanel>());
    }

    void read(QWidget& shown, const QString& where) {
        QTest::qWait(20);
        const auto more = textsOf(shown, where);
        texts.insert(texts.end(), more.begin(), more.end());
    }

    // One node of each category the scan found, the first in node order.
    std::map<FileCategory, NodeID> nodeOfEachCategory() {
        return app->model().scan().tree()->read([](const ScanTreeReader& reader) {
            std::map<FileCategory, NodeID> found;
            for (std::uint32_t raw = 1; raw < reader.nodeCount(); ++raw) {
                const NodeID id(raw);
                if (!reader.isRemoved(id))
                    found.emplace(reader.classification(id).category, id);
            }
            return found;
        });
    }
};

TEST_F(LinuxHomeThroughTheApplication, NoTextNamesTheOriginalPlatform) {
    auto& model = app->model();
    auto& window = app->mainWindow();
    window.show();
    read(window, "onboarding");
    model.settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
    model.beginScan(ScanScope::make(ScanScopeKind::home, model.environment().homeDirectory, std::nullopt,
                                    false, false, {}, 0));
    while (model.scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(20'000)) << "no result";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.suggestions().isComputing(); }, 20'000));
    model.startDuplicateScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.duplicates().phase().isRunning(); }, 20'000));

    for (const auto section : allAppSections) {
        model.setSection(section);
        read(window, "section " + QString::fromUtf8(rawValue(section)));
    }

    model.setSection(AppSection::explorer);
    const auto categories = nodeOfEachCategory();
    EXPECT_GE(categories.size(), 8u) << "the home's items fall in many categories";
    for (const auto& [category, id] : categories) {
        model.selectNode(id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.inspector().isLoading(); }, 20'000));
        read(window, "inspector " + QString::fromUtf8(rawValue(category)));
    }

    model.setSection(AppSection::uninstall);
    auto& uninstall = model.uninstall();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uninstall.applications().empty(); }, 20'000));
    testing::waitFor(uninstall.select(uninstall.applications().front()));
    ASSERT_TRUE(uninstall.assessment());
    EXPECT_FALSE(uninstall.assessment()->leftovers.empty()) << "the Flatpak data is found";
    read(window, "uninstall GIMP");

    app->openWindow("settings");
    auto* settings = qobject_cast<SettingsView*>(app->window("settings"));
    ASSERT_NE(settings, nullptr);
    for (int pane = 0; pane < settings->count(); ++pane) {
        settings->setCurrentIndex(pane);
        read(*settings, "settings " + settings->tabText(pane));
    }
    app->openWindow("about");
    read(*app->window("about"), "about");

    EXPECT_GT(texts.size(), 1000u) << "the windows were read";
    EXPECT_TRUE(offending(texts).empty()) << describe(offending(texts));
}

} // namespace
} // namespace sorvik
