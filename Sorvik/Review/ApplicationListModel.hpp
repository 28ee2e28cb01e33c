// The installed applications the uninstall screen lists, with the one selected; the icon of each
// comes from the process's icon cache.
#pragma once

#include "SorvikUninstall/InstalledApplication.hpp"

#include <QAbstractListModel>
#include <optional>
#include <vector>

namespace sorvik {

class ApplicationListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // "uninstallApp." and the bundle identifier.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // Whether the row is the selected application.
    static constexpr int selectedRole = Qt::UserRole + 2;
    // "Version …", else the bundle identifier.
    static constexpr int detailRole = Qt::UserRole + 3;

    using QAbstractListModel::QAbstractListModel;

    const InstalledApplication& application(int row) const {
        return applications_.at(static_cast<std::size_t>(row));
    }
    void setApplications(std::vector<InstalledApplication> applications);
    void setSelected(std::optional<InstalledApplication> selected);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<InstalledApplication> applications_;
    std::optional<InstalledApplication> selected_;
};

} // namespace sorvik
