#include "Sorvik/Components/ReducedMotion.hpp"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <optional>

namespace sorvik::ReducedMotion {

namespace {

QString configFolder() {
    const auto configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return configured.isEmpty() ? QDir::homePath() + "/.config" : configured;
}

std::optional<QString> read(const QString& file, const QString& key) {
    if (!QFile::exists(file))
        return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    const auto value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString().trimmed().toLower();
}

bool gtkAnimationsOff(const QString& folder) {
    for (const auto* version : {"gtk-4.0", "gtk-3.0"}) {
        const auto value = read(folder + "/" + version + "/settings.ini", "Settings/gtk-enable-animations");
        if (value)
            return *value == "false" || *value == "0";
    }
    return false;
}

bool kdeAnimationsOff(const QString& folder) {
    const auto value = read(folder + "/kdeglobals", "KDE/AnimationDurationFactor");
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
