#include "Sorvik/Services/SystemWorkspaceActions.hpp"

#include "Sorvik/Services/DesktopOpener.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ExternalLinkPolicy.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>

namespace sorvik {

namespace {

// The file manager may first have to be started by the bus; beyond this the folder fallback is
// the better answer.
constexpr int fileManagerTimeout = 5000;

QUrl parentFolder(const QUrl& file) {
    return QUrl::fromLocalFile(QFileInfo(QDir::cleanPath(file.toLocalFile())).path());
}

QString fileName(const QUrl& file) {
    return QFileInfo(QDir::cleanPath(file.toLocalFile())).fileName();
}

QList<QUrl> localFiles(const QList<QUrl>& urls) {
    QList<QUrl> local;
    for (const auto& url : urls)
        if (url.isLocalFile())
            local.append(url);
    return local;
}

// Asks the file manager on the bus to select the files; `unavailable` runs (on the main thread) when
// there is no bus or the call fails.
void showItems(const QDBusConnection& bus, const QList<QUrl>& files, std::function<void()> unavailable) {
    if (!bus.isConnected()) {
        unavailable();
        return;
    }
    auto call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    QStringList uris;
    for (const auto& file : files)
        uris.append(file.toString(QUrl::FullyEncoded));
    call << uris << QString();
    // The watcher deletes itself once the answer is in.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, fileManagerTimeout));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [unavailable = std::move(unavailable)](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             unavailable();
                         finished->deleteLater();
                     });
}

// Hands the URL to the desktop; `failed` runs on the main thread when it was not opened. False when
// the opener could not be started, and `failed` has then run already.
bool launch(const QUrl& url, QObject* context, const std::function<void()>& failed) {
    const bool started = DesktopOpener::open(url, context, [failed](bool opened) {
        if (!opened)
            failed();
    });
    if (!started)
        failed();
    return started;
}

} // namespace

std::function<void()> SystemWorkspaceActions::failure(const QString& message) const {
    return [context = reportContext_, report = report_, message] {
        if (context && report)
            report(message);
    };
}

void SystemWorkspaceActions::reportFailuresTo(QObject* context, FailureReport report) {
    reportContext_ = context;
    report_ = std::move(report);
}

bool SystemWorkspaceActions::open(const QUrl& url) {
    lastOpened = url;
    const auto text = url.toString(QUrl::FullyEncoded).toStdString();
    const auto failed = failure(
        localized("Sorvik could not open “%1”.")
            .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)));
    if (!ExternalLinkPolicy::isAllowed(text)) {
        failed();
        return false;
    }
    return launch(url, reportContext_, failed);
}

void SystemWorkspaceActions::reveal(const QList<QUrl>& files) {
    const auto local = localFiles(files);
    if (local.isEmpty())
        return;
    const auto failed =
        failure(localized("Sorvik could not show “%1” in the file manager.").arg(fileName(local.first())));
    showItems(bus_, local, [context = reportContext_, folder = parentFolder(local.first()), failed] {
        launch(folder, context, failed);
    });
}

void SystemWorkspaceActions::openFolder(const QUrl& folder) {
    if (!folder.isLocalFile())
        return;
    const auto failed =
        failure(localized("Sorvik could not open the folder “%1”.").arg(folder.toLocalFile()));
    // Selecting the folder in its parent is the last resort.
    launch(folder, reportContext_, [bus = bus_, folder, failed] { showItems(bus, {folder}, failed); });
}

} // namespace sorvik
