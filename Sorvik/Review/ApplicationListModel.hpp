// The installed applications the uninstall screen lists, with the one selected; the icon of each
// comes from the process's icon cache.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "SorvikUninstall/InstalledApplication.hpp"

#include <optional>
#include <vector>

namespace sorvik {

class ApplicationListModel final : public DiffingListModel<InstalledApplication> {
    Q_OBJECT

public:
    // "uninstallApp." and the bundle identifier.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // Whether the row is the selected application.
    static constexpr int selectedRole = Qt::UserRole + 2;
    // "Version …", else the bundle identifier.
    static constexpr int detailRole = Qt::UserRole + 3;

    using DiffingListModel::DiffingListModel;

    const InstalledApplication& application(int index) const { return row(index); }
    void setApplications(std::vector<InstalledApplication> applications);
    void setSelected(std::optional<InstalledApplication> selected);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::optional<InstalledApplication> selected_;
};

} // namespace sorvik
