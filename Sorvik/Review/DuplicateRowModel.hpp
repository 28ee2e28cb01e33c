// The rows of the duplicate groups' list, given whole from the groups and changed only where they
// differ; the Review ticks are updated in
// place as the review changes. Assistive technologies get each row's sentence, its checkbox's
// state and what it does.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "Sorvik/Review/DuplicateRow.hpp"

#include <functional>
#include <vector>

namespace sorvik {

class DuplicateRowModel final : public DiffingListModel<DuplicateRow> {
    Q_OBJECT

public:
    // What the Review checkbox does ("Add … to review"); empty for rows without one.
    static constexpr int controlRole = Qt::UserRole + 1;

    using DiffingListModel::DiffingListModel;

    void setRows(std::vector<DuplicateRow> rows);
    void refreshReview(const std::function<bool(const std::string& path)>& inReview);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

} // namespace sorvik
