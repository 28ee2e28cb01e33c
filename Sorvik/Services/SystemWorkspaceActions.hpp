// The live workspace actions on a freedesktop desktop. Links go to the desktop's opener only when
// they pass the external-link policy; files are shown through the file manager's
// org.freedesktop.FileManager1 D-Bus interface, else by opening the folder that holds them. What the
// desktop could not open goes to the failure report. Nothing goes through a shell.
#pragma once

#include "Sorvik/Services/WorkspaceActions.hpp"

#include <QDBusConnection>
#include <QPointer>
#include <functional>

namespace sorvik {

class SystemWorkspaceActions final : public WorkspaceActions {
public:
    // `bus` is where the file manager is asked; the user's session bus in the application.
    explicit SystemWorkspaceActions(QDBusConnection bus = QDBusConnection::sessionBus())
        : bus_(std::move(bus)) {}

    // False when the policy refuses the link or the desktop's opener cannot be started; a desktop
    // that then finds no application for it is told to the failure report.
    bool open(const QUrl& url) override;
    // Asks the file manager to select the files; when it cannot be reached, opens the first file's
    // folder. Only local files are shown.
    void reveal(const QList<QUrl>& files) override;
    // Opens the local folder in the file manager; when that fails, selects the folder in its parent.
    void openFolder(const QUrl& folder) override;
    std::optional<QUrl> lastOpenedURL() const override { return lastOpened; }
    void reportFailuresTo(QObject* context, FailureReport report) override;

private:
    // A function that tells the failure report, while its context lives.
    std::function<void()> failure(const QString& message) const;

    QDBusConnection bus_;
    std::optional<QUrl> lastOpened;
    QPointer<QObject> reportContext_;
    FailureReport report_;
};

} // namespace sorvik
