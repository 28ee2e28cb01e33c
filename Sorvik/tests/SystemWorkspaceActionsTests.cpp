#include "Sorvik/Services/SystemWorkspaceActions.hpp"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Takes the desktop's place for the schemes a test registers: every URL handed to the browser or
// the file manager lands here instead.
class DesktopStandIn : public QObject {
    Q_OBJECT

public:
    explicit DesktopStandIn(QStringList schemes) : schemes_(std::move(schemes)) {
        for (const auto& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "handle");
    }
    ~DesktopStandIn() override {
        for (const auto& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void handle(const QUrl& url) { opened.append(url); }

private:
    QStringList schemes_;
};

// A bus with no one on it: the file manager cannot be reached.
QDBusConnection noBus() {
    return QDBusConnection("sorvik.tests.no-bus");
}

const QUrl link("https://sorvik.example.org/help");

TEST(SystemWorkspaceActions, OpensOnlyLinksThePolicyAllows) {
    DesktopStandIn desktop({"https", "http", "file"});
    SystemWorkspaceActions workspace(noBus());
    EXPECT_FALSE(workspace.lastOpenedURL());
    EXPECT_TRUE(workspace.open(link));
    EXPECT_EQ(desktop.opened, QList<QUrl>{link});

    for (const auto& refused : {QUrl("http://sorvik.example.org/"), QUrl::fromLocalFile("/etc/passwd"),
                                QUrl("https://user:secret@sorvik.example.org/")}) {
        EXPECT_FALSE(workspace.open(refused));
        // Recorded even when it did not open.
        EXPECT_EQ(workspace.lastOpenedURL(), refused);
    }
    EXPECT_EQ(desktop.opened, QList<QUrl>{link});
}

TEST(SystemWorkspaceActions, RevealingNothingDoesNothing) {
    DesktopStandIn desktop({"file", "https"});
    SystemWorkspaceActions workspace(noBus());
    workspace.reveal({});
    workspace.reveal({QUrl("https://sorvik.example.org/a.txt")});
    QTest::qWait(20);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(workspace.lastOpenedURL());
}

TEST(SystemWorkspaceActions, WithoutAFileManagerRevealingOpensTheFirstFilesFolder) {
    DesktopStandIn desktop({"file"});
    SystemWorkspaceActions workspace(noBus());
    workspace.reveal({QUrl::fromLocalFile("/home/me/Downloads/a.dmg"), QUrl::fromLocalFile("/tmp/b")});
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile("/home/me/Downloads")});
    EXPECT_FALSE(workspace.lastOpenedURL());
}

TEST(SystemWorkspaceActions, OpeningAFolderGoesToTheFileManager) {
    DesktopStandIn desktop({"file"});
    SystemWorkspaceActions workspace(noBus());
    const auto trash = QUrl::fromLocalFile("/home/me/.local/share/Trash/files");
    workspace.openFolder(trash);
    workspace.openFolder(QUrl("https://sorvik.example.org/"));
    EXPECT_EQ(desktop.opened, QList<QUrl>{trash});
    EXPECT_FALSE(workspace.lastOpenedURL());
}

} // namespace
} // namespace sorvik

#include "SystemWorkspaceActionsTests.moc"
