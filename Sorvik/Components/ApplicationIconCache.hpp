// Icons of applications and other items, read once per path and then kept for the whole run, so
// long lists of applications do not ask the icon theme again on every repaint. Main thread only.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>

namespace sorvik {

class ApplicationIconCache {
public:
    using Loader = std::function<QIcon(const QString& path)>;

    explicit ApplicationIconCache(Loader loader = systemIcon);

    // The one cache of the process, reading icons with `systemIcon`.
    static ApplicationIconCache& shared();

    // A desktop entry's "Icon" (a theme name or an absolute image path), else the icon the file
    // type has on this desktop.
    static QIcon systemIcon(const QString& path);

    QIcon icon(const QString& path);

private:
    Loader loader_;
    QHash<QString, QIcon> icons_;
};

} // namespace sorvik
