// The application's only door to the desktop: opening links, showing files and folders in the file
// manager. Controllers and screens hold an implementation through a shared pointer and call it on the
// main thread; none of them calls the desktop directly.
#pragma once

#include <QList>
#include <QUrl>
#include <optional>

namespace sorvik {

class WorkspaceActions {
public:
    virtual ~WorkspaceActions() = default;

    // True when the desktop accepted to open the absolute URL. The URL becomes `lastOpenedURL`
    // whether or not it opened.
    virtual bool open(const QUrl& url) = 0;
    // Selects the files in the file manager, in the given order.
    virtual void reveal(const QList<QUrl>& files) = 0;
    // Shows the folder's contents in a file-manager window.
    virtual void openFolder(const QUrl& folder) = 0;
    virtual std::optional<QUrl> lastOpenedURL() const = 0;
};

} // namespace sorvik
