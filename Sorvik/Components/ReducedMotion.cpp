#include "Sorvik/Components/ReducedMotion.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikScanner/DesktopEntry.hpp"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <optional>
#include <system_error>

namespace sorvik::ReducedMotion {

namespace {

// Far more than any settings file holds.
constexpr std::size_t sizeLimit = 1024 * 1024;

QString configFolder() {
    const auto configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return configured.isEmpty() ? QDir::homePath() + "/.config" : configured;
}

// The key's value in the group of a settings file, in lower case. Any program of the user may have
// put a named pipe in the file's place, which is never waited on: the file is read only as a regular
// file, once a link to it, as kept dotfiles often are, is followed.
std::optional<QString> read(const QString& file, const char* group, const char* key) {
    const auto real = QFileInfo(file).canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
    try {
        const auto keys =
            DesktopEntry::keysOfGroup(resources::readRegularFile(real.toStdString(), sizeLimit), group);
        if (!keys)
            return std::nullopt;
        const auto found = keys->find(key);
        if (found == keys->end())
            return std::nullopt;
        return QString::fromStdString(found->second).toLower();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

bool gtkAnimationsOff(const QString& folder) {
    for (const auto* version : {"gtk-4.0", "gtk-3.0"}) {
        const auto value =
            read(folder + "/" + version + "/settings.ini", "Settings", "gtk-enable-animations");
        if (value)
            return *value == "false" || *value == "0";
    }
    return false;
}

bool kdeAnimationsOff(const QString& folder) {
    const auto value = read(folder + "/kdeglobals", "KDE", "AnimationDurationFactor");
    bool number = false;
    const double factor = value ? value->toDouble(&number) : 1;
    return number && factor == 0;
}

} // namespace

bool requested() {
    const auto folder = configFolder();
    return gtkAnimationsOff(folder) || kdeAnimationsOff(folder);
}

} // namespace sorvik::ReducedMotion
