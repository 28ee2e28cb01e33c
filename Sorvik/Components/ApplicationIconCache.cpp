#include "Sorvik/Components/ApplicationIconCache.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikScanner/DesktopEntry.hpp"

#include <QFileIconProvider>
#include <QFileInfo>
#include <exception>

namespace sorvik {

namespace {

// The desktop entry's own icon; null when the file is no readable entry or names no icon we have.
QIcon desktopEntryIcon(const QString& path) {
    // Flatpak exports its entries as links: the link is followed, the file itself then read as a
    // regular file.
    const auto real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return {};
    try {
        const auto text = resources::readRegularFile(real.toStdString(), DesktopEntry::sizeLimit);
        const auto keys = DesktopEntry::keysOfGroup(text, "Desktop Entry");
        if (!keys)
            return {};
        const auto found = keys->find("Icon");
        if (found == keys->end() || found->second.empty())
            return {};
        const auto name = QString::fromStdString(found->second);
        if (QFileInfo(name).isAbsolute())
            return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
        return QIcon::fromTheme(name);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

ApplicationIconCache::ApplicationIconCache(Loader loader) : loader_(std::move(loader)) {}

ApplicationIconCache& ApplicationIconCache::shared() {
    static ApplicationIconCache cache;
    return cache;
}

QIcon ApplicationIconCache::systemIcon(const QString& path) {
    if (path.endsWith(".desktop")) {
        if (auto icon = desktopEntryIcon(path); !icon.isNull())
            return icon;
    }
    return QFileIconProvider().icon(QFileInfo(path));
}

QIcon ApplicationIconCache::icon(const QString& path) {
    const auto found = icons_.constFind(path);
    if (found != icons_.constEnd())
        return *found;
    return *icons_.insert(path, loader_(path));
}

} // namespace sorvik
