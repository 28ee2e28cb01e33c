// The rows of the duplicate groups' list, rebuilt from the groups; the Review ticks are updated in
// place as the review changes. Assistive technologies get each row's sentence and what its
// checkbox does.
#pragma once

#include "Sorvik/Review/DuplicateRow.hpp"

#include <QAbstractListModel>
#include <functional>
#include <vector>

namespace sorvik {

class DuplicateRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // What the Review checkbox does ("Add … to review"); empty for rows without one.
    static constexpr int controlRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    const std::vector<DuplicateRow>& rows() const { return rows_; }
    const DuplicateRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    void setRows(std::vector<DuplicateRow> rows);
    void refreshReview(const std::function<bool(const std::string& path)>& inReview);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<DuplicateRow> rows_;
};

} // namespace sorvik
