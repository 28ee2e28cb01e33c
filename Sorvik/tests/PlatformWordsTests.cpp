// No window or menu of the Linux build names the platform the product was first made for, its
// machine, its file manager or a permission that Linux lacks: the fixed texts of every built window
// are read offscreen, before and after a scan, in every section.
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Where a text was read, and the text.
using Texts = std::vector<std::pair<QString, QString>>;

void addAction(const QAction& action, const QString& where, Texts& texts) {
    for (const auto& text : {action.text(), action.toolTip(), action.statusTip()})
        texts.emplace_back(where + " action " + action.objectName(), text);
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
    }
    for (const auto* action : window.findChildren<QAction*>())
        addAction(*action, where, texts);
    return texts;
}

// The texts that name the original platform's machine, its file manager or its permission.
Texts offending(const Texts& texts) {
    static const QRegularExpression words(R"(\bMac\b|Macintosh HD|\bFinder\b|Full Disk Access)");
    Texts found;
    for (const auto& [where, text] : texts)
        if (words.match(text).hasMatch())
            found.emplace_back(where, text);
    return found;
}

std::string describe(const Texts& texts) {
    std::string out;
    for (const auto& [where, text] : texts)
        out += where.toStdString() + ": " + text.toStdString() + "\n";
    return out;
}

TEST(PlatformWords, NoWindowOrMenuNamesTheMacItsFinderOrFullDiskAccess) {
    FixtureBuilder fixture("PlatformWords");
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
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
    readSections("after a scan");

    for (const auto* identifier : {"about", "settings"}) {
        app.openWindow(identifier);
        auto* opened = app.window(identifier);
        ASSERT_NE(opened, nullptr) << identifier;
        read(*opened, identifier);
    }
    EXPECT_GT(texts.size(), 100u) << "the windows were read";
    EXPECT_TRUE(offending(texts).empty()) << describe(offending(texts));
}

} // namespace
} // namespace sorvik
