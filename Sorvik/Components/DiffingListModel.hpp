// A list model whose rows are given whole and changed only where they differ: the span between the
// rows that stay at the head and at the tail is removed and inserted, and the rows that stayed but
// show their item anew are reported as changed. A view keeps its place, its selection and the
// keyboard's row when one item comes or goes, and measures only the rows that are new.
#pragma once

#include <QAbstractListModel>
#include <iterator>
#include <optional>
#include <vector>

namespace sorvik {

template <class Row> class DiffingListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

protected:
    // `isSame` tells whether two rows show the same item, whatever else they show of it.
    template <class Same> void replaceRows(std::vector<Row> rows, Same isSame) {
        const auto before = rows_.size();
        const auto after = rows.size();
        std::size_t head = 0;
        while (head < before && head < after && isSame(rows_[head], rows[head]))
            ++head;
        std::size_t tail = 0;
        while (tail < before - head && tail < after - head &&
               isSame(rows_[before - 1 - tail], rows[after - 1 - tail]))
            ++tail;
        const auto at = [](std::size_t position) { return static_cast<int>(position); };
        if (before - tail > head) {
            beginRemoveRows({}, at(head), at(before - tail - 1));
            rows_.erase(rows_.begin() + at(head), rows_.begin() + at(before - tail));
            rowsReplaced();
            endRemoveRows();
        }
        if (after - tail > head) {
            beginInsertRows({}, at(head), at(after - tail - 1));
            rows_.insert(rows_.begin() + at(head), std::make_move_iterator(rows.begin() + at(head)),
                         std::make_move_iterator(rows.begin() + at(after - tail)));
            rowsReplaced();
            endInsertRows();
        }
        std::optional<std::size_t> first;
        std::size_t last = 0;
        const auto refresh = [&](std::size_t begin, std::size_t end) {
            for (auto index = begin; index < end; ++index) {
                if (rows_[index] == rows[index])
                    continue;
                rows_[index] = std::move(rows[index]);
                first = first.value_or(index);
                last = index;
            }
        };
        refresh(0, head);
        refresh(after - tail, after);
        if (!first)
            return;
        rowsReplaced();
        emit dataChanged(index(at(*first)), index(at(last)));
    }

    // For a change in place that is announced by the caller.
    std::vector<Row>& mutableRows() { return rows_; }

    // After each change of the rows, before it is announced: state kept beside them follows here.
    virtual void rowsReplaced() {}

private:
    std::vector<Row> rows_;
};

} // namespace sorvik
