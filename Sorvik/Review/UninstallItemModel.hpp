// The item cards of one assessment, given whole as the ticks, the open details or the assessment
// change, and changed only where they differ. Assistive technologies get each card's sentence, its
// checkbox's state and the identifiers tests and tools look for.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "Sorvik/Review/UninstallItemRow.hpp"

#include <vector>

namespace sorvik {

class UninstallItemModel final : public DiffingListModel<UninstallItemRow> {
    Q_OBJECT

public:
    // "uninstallItem." and the last path component.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // "uninstallItemDetails." and the last path component.
    static constexpr int detailsIdentifierRole = Qt::UserRole + 2;
    // "matchByName" or "matchExact".
    static constexpr int matchIdentifierRole = Qt::UserRole + 3;

    using DiffingListModel::DiffingListModel;

    void setRows(std::vector<UninstallItemRow> rows);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

} // namespace sorvik
