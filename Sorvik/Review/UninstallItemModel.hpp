// The item cards of one assessment, rebuilt as the ticks, the open details or the assessment
// change. Assistive technologies get each card's sentence and the identifiers tests and tools
// look for.
#pragma once

#include "Sorvik/Review/UninstallItemRow.hpp"

#include <QAbstractListModel>
#include <vector>

namespace sorvik {

class UninstallItemModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // "uninstallItem." and the last path component.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // "uninstallItemDetails." and the last path component.
    static constexpr int detailsIdentifierRole = Qt::UserRole + 2;
    // "matchByName" or "matchExact".
    static constexpr int matchIdentifierRole = Qt::UserRole + 3;

    using QAbstractListModel::QAbstractListModel;

    const std::vector<UninstallItemRow>& rows() const { return rows_; }
    const UninstallItemRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    void setRows(std::vector<UninstallItemRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<UninstallItemRow> rows_;
};

} // namespace sorvik
