#include "Sorvik/Services/SystemWorkspaceActions.hpp"

#include "SorvikCore/ExternalLinkPolicy.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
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

QList<QUrl> localFiles(const QList<QUrl>& urls) {
    QList<QUrl> local;
    for (const auto& url : urls)
        if (url.isLocalFile())
            local.append(url);
    return local;
}

} // namespace

void SystemWorkspaceActions::showItems(const QList<QUrl>& files, std::function<void()> unavailable) const {
    if (!bus_.isConnected()) {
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
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, fileManagerTimeout));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [unavailable = std::move(unavailable)](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             unavailable();
                         finished->deleteLater();
                     });
}

bool SystemWorkspaceActions::open(const QUrl& url) {
    lastOpened = url;
    const auto text = url.toString(QUrl::FullyEncoded).toStdString();
    return ExternalLinkPolicy::isAllowed(text) && QDesktopServices::openUrl(url);
}

void SystemWorkspaceActions::reveal(const QList<QUrl>& files) {
    const auto local = localFiles(files);
    if (local.isEmpty())
        return;
    showItems(local, [folder = parentFolder(local.first())] { QDesktopServices::openUrl(folder); });
}

void SystemWorkspaceActions::openFolder(const QUrl& folder) {
    if (!folder.isLocalFile() || QDesktopServices::openUrl(folder))
        return;
    showItems({folder}, [] {});
}

} // namespace sorvik
