/*
 * Answers a view's questions about installed applications from the rows kept by the base class and
 * from one selected application held beside them. Replacing the rows leaves the selection
 * untouched, and changing the selection leaves the rows untouched.
 */
#include "Sorvik/Review/ApplicationListModel.hpp"

#include "Sorvik/Components/ApplicationIconCache.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

void ApplicationListModel::setApplications(std::vector<InstalledApplication> applications) {
    replaceRows(std::move(applications),
                [](const InstalledApplication& application, const InstalledApplication& other) {
                    // The url alone identifies an application, so an entry with another version at
                    // the same place still matches.
                    return application.url == other.url;
                });
}

void ApplicationListModel::setSelected(std::optional<InstalledApplication> selected) {
    if (selected == selected_)
        return;
    selected_ = std::move(selected);
    // Without rows there is no valid index to report. Otherwise the whole range is announced,
    // which covers both the old and the new selection without searching for them, and naming the
    // role lets views ignore the rest.
    if (!rows().empty())
        emit dataChanged(index(0), index(rowCount() - 1), {selectedRole});
}

QVariant ApplicationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& shown = application(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(shown.name);
    case Qt::DecorationRole:
        return ApplicationIconCache::shared().icon(text(shown.url));
    case Qt::AccessibleTextRole:
        // Asks this method again for the detail, so the spoken text follows the same choice
        // between version and bundle identifier.
        return text(shown.name) + ", " + data(index, detailRole).toString();
    case detailRole:
        return shown.version ? localized("Version %@", {*shown.version}) : text(shown.bundleIdentifier);
    case identifierRole:
        return "uninstallApp." + text(shown.bundleIdentifier);
    case selectedRole:
        // With nothing selected the optional is empty and compares unequal to every application.
        return selected_ == shown;
    default:
        return {};
    }
}

} // namespace sorvik
