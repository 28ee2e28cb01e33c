// The application's only door to the desktop: opening links, showing files and folders in the file
// manager. Controllers and screens hold an implementation through a shared pointer and call it on the
// main thread; none of them calls the desktop directly.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

namespace sorvik {

class WorkspaceActions {
public:
    // Takes a sentence naming what the desktop could not open or show.
    using FailureReport = std::function<void(const QString& message)>;

    virtual ~WorkspaceActions() = default;

    // True when the link passed the policy and went to the desktop, which may still fail to open it
    // and say so later through the failure report. The URL becomes `lastOpenedURL` whether or not
    // it opened.
    virtual bool open(const QUrl& url) = 0;
    // Selects the files in the file manager, in the given order.
    virtual void reveal(const QList<QUrl>& files) = 0;
    // Shows the folder's contents in a file-manager window.
    virtual void openFolder(const QUrl& folder) = 0;
    virtual std::optional<QUrl> lastOpenedURL() const = 0;
    // Where failures go from now on, on the main thread, for as long as `context` lives.
    virtual void reportFailuresTo(QObject* context, FailureReport report) = 0;
};

} // namespace sorvik
