// Hands a URL to xdg-open, the freedesktop desktop's opener, in a process of its own, and tells on
// the main thread whether the desktop opened it. xdg-open's exit status is the only word there is
// on a missing handler; a launch alone says nothing. The process is never waited for on the main
// thread and outlives the application when it must (xdg-open may stay with the program it started).
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

namespace sorvik {

class DesktopOpener {
public:
    // False when the opener could not be started. Otherwise `done` runs once on the main thread with
    // whether the desktop opened the URL, unless `context` is destroyed first. Nothing goes through a
    // shell.
    static bool open(const QUrl& url, QObject* context, std::function<void(bool opened)> done);
};

} // namespace sorvik
