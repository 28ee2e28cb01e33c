#include "FuturesForTests.hpp"
#include "Sorvik/Services/SystemWorkspaceActions.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QDBusConnection>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using testing::eventually;

// The desktop's opener on PATH is a script that notes each URL it is given and exits with the
// status given: 0 when it opened, 3 as xdg-open does when the desktop has no application for it.
// Without a status there is no opener at all.
class FakeDesktop {
public:
    explicit FakeDesktop(std::optional<int> status) {
        fixture.directory("bin");
        if (status) {
            const auto script = fixture.file("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" +
                                                                 fixture.path("opened") + "'\nexit " +
                                                                 std::to_string(*status) + "\n");
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        variables.set("PATH", fixture.path("bin"));
    }

    QList<QUrl> opened() const {
        QFile log(QString::fromStdString(fixture.path("opened")));
        QList<QUrl> urls;
        if (log.open(QIODevice::ReadOnly))
            for (const auto& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts))
                urls.append(QUrl(line));
        return urls;
    }

private:
    FixtureBuilder fixture{"FakeDesktop"};
    ScopedEnvironment variables;
};

// A bus with no one on it: the file manager cannot be reached.
QDBusConnection noBus() {
    return QDBusConnection("sorvik.tests.no-bus");
}

// The workspace on a bus with no file manager, its failures collected.
struct Workspace {
    Workspace() {
        actions.reportFailuresTo(&context, [this](const QString& message) { failures.append(message); });
    }

    QObject context;
    SystemWorkspaceActions actions{noBus()};
    QStringList failures;
};

const QUrl link("https://sorvik.example.org/help");

TEST(SystemWorkspaceActions, OpensOnlyLinksThePolicyAllows) {
    FakeDesktop desktop(0);
    Workspace workspace;
    EXPECT_FALSE(workspace.actions.lastOpenedURL());
    EXPECT_TRUE(workspace.actions.open(link));
    EXPECT_TRUE(eventually([&] { return desktop.opened() == QList<QUrl>{link}; }));

    for (const auto& refused : {QUrl("http://sorvik.example.org/"), QUrl::fromLocalFile("/etc/passwd"),
                                QUrl("https://user:secret@sorvik.example.org/")}) {
        EXPECT_FALSE(workspace.actions.open(refused));
        // Recorded even when it did not open.
        EXPECT_EQ(workspace.actions.lastOpenedURL(), refused);
    }
    QTest::qWait(50);
    EXPECT_EQ(desktop.opened(), QList<QUrl>{link});
    EXPECT_EQ(workspace.failures.size(), 3);
}

TEST(SystemWorkspaceActions, RevealingNothingDoesNothing) {
    FakeDesktop desktop(0);
    Workspace workspace;
    workspace.actions.reveal({});
    workspace.actions.reveal({QUrl("https://sorvik.example.org/a.txt")});
    QTest::qWait(50);
    EXPECT_TRUE(desktop.opened().isEmpty());
    EXPECT_TRUE(workspace.failures.isEmpty());
    EXPECT_FALSE(workspace.actions.lastOpenedURL());
}

TEST(SystemWorkspaceActions, WithoutAFileManagerRevealingOpensTheFirstFilesFolder) {
    FakeDesktop desktop(0);
    Workspace workspace;
    workspace.actions.reveal(
        {QUrl::fromLocalFile("/home/me/Downloads/a.iso"), QUrl::fromLocalFile("/tmp/b")});
    EXPECT_TRUE(eventually(
        [&] { return desktop.opened() == QList<QUrl>{QUrl::fromLocalFile("/home/me/Downloads")}; }));
    QTest::qWait(50);
    EXPECT_TRUE(workspace.failures.isEmpty());
    EXPECT_FALSE(workspace.actions.lastOpenedURL());
}

TEST(SystemWorkspaceActions, OpeningAFolderGoesToTheFileManager) {
    FakeDesktop desktop(0);
    Workspace workspace;
    const auto trash = QUrl::fromLocalFile("/home/me/.local/share/Trash/files");
    workspace.actions.openFolder(trash);
    workspace.actions.openFolder(QUrl("https://sorvik.example.org/"));
    EXPECT_TRUE(eventually([&] { return desktop.opened() == QList<QUrl>{trash}; }));
    EXPECT_FALSE(workspace.actions.lastOpenedURL());
}

// What the desktop could not open is named, whether its opener found no application (3) or there
// is no opener at all.
TEST(SystemWorkspaceActions, WhatTheDesktopCannotOpenIsNamed) {
    const auto item = QUrl::fromLocalFile("/home/me/Downloads/a.iso");
    const auto trash = QUrl::fromLocalFile("/home/me/.local/share/Trash/files");
    const struct {
        std::function<void(SystemWorkspaceActions&)> act;
        QString failure;
    } cases[] = {
        {[&](auto& actions) { actions.open(link); },
         "Sorvik could not open “https://sorvik.example.org/help”."},
        {[&](auto& actions) { actions.reveal({item}); },
         "Sorvik could not show “a.iso” in the file manager."},
        {[&](auto& actions) { actions.openFolder(trash); },
         "Sorvik could not open the folder “/home/me/.local/share/Trash/files”."},
    };
    for (const std::optional<int> status : {std::optional(3), std::optional<int>()})
        for (const auto& [act, failure] : cases) {
            SCOPED_TRACE(failure.toStdString());
            FakeDesktop desktop(status);
            Workspace workspace;
            act(workspace.actions);
            EXPECT_TRUE(eventually([&] { return workspace.failures == QStringList{failure}; }))
                << workspace.failures.join('\n').toStdString();
        }
}

TEST(SystemWorkspaceActions, AFailureAfterItsReportIsGoneReachesNobody) {
    FakeDesktop desktop(3);
    QStringList failures;
    SystemWorkspaceActions actions(noBus());
    {
        QObject context;
        actions.reportFailuresTo(&context, [&](const QString& message) { failures.append(message); });
        actions.open(link);
    }
    EXPECT_TRUE(eventually([&] { return desktop.opened().size() == 1; }));
    QTest::qWait(100);
    EXPECT_TRUE(failures.isEmpty());
}

} // namespace
} // namespace sorvik
