/*
 * Keeps the heights of the rows for one width, so that layout can ask again and again how tall the
 * list would be without measuring each row anew. A question about another width measures all rows
 * and replaces the cache; at the same width, the model's signals patch just the rows they name.
 * The heights have to match the model row for row, since both are addressed by the same index.
 * Geometry hints add the frame around the contents.
 */
#include "Sorvik/Cleanup/CleanupList.hpp"

#include <algorithm>
#include <numeric>

namespace sorvik {

namespace {

// Below this the list scrolls rather than shrinking further.
constexpr int shortestHeight = 160;

} // namespace

CleanupList::CleanupList(QWidget* parent) : TargetListView(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A row that changed in place may have changed its height; inserted and removed rows are laid
    // out by the view itself.
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top, const QModelIndex& bottom) {
                // Forgetting comes first, because measure inserts heights and does not overwrite
                // them. With heights 30, 50, 50 and row 1 growing to 70, the sum goes from 130 to
                // 80 and then to 150.
                forget(top.row(), bottom.row());
                measure(top.row(), bottom.row());
                scheduleDelayedItemsLayout();
            });
    // Measuring reads the new rows from the model, so it has to wait until they are in it.
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measure(first, last); });
    connect(&model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { forget(first, last); });
    // After a reset no height can be matched to a row; -1 makes the next question measure
    // everything.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { measuredWidth_ = -1; });
}

void CleanupList::setRows(std::vector<CleanupRow> rows) {
    model_.setRows(std::move(rows));
    // The height wanted depends on the rows, so the layout has to ask for it again.
    updateGeometry();
}

QRect CleanupList::targetRect(int row, Target target) const {
    if (target != Target::control)
        return {};
    return delegate_.controlRect(model_.row(row), visualRect(model_.index(row)));
}

void CleanupList::clicked(int row, Target) {
    emit activated(row);
}

// Const for the layout's questions, yet it fills the mutable cache. Asking for two widths in turn
// measures all rows each time.
int CleanupList::contentHeight(int width) const {
    if (width != measuredWidth_) {
        heights_.clear();
        for (const auto& row : model_.rows())
            heights_.push_back(delegate_.height(row, width));
        measuredWidth_ = width;
        measuredHeight_ = std::accumulate(heights_.begin(), heights_.end(), 0);
    }
    return measuredHeight_;
}

// Before the first measurement there is nothing to patch: the next contentHeight covers these rows
// too.
void CleanupList::measure(int first, int last) {
    if (measuredWidth_ < 0)
        return;
    std::vector<int> heights;
    for (int row = first; row <= last; ++row)
        heights.push_back(delegate_.height(model_.row(row), measuredWidth_));
    measuredHeight_ += std::accumulate(heights.begin(), heights.end(), 0);
    heights_.insert(heights_.begin() + first, heights.begin(), heights.end());
}

// Works from the cached heights alone, not from the model's rows.
void CleanupList::forget(int first, int last) {
    if (measuredWidth_ < 0)
        return;
    const auto begin = heights_.begin() + first;
    const auto end = heights_.begin() + last + 1;
    measuredHeight_ -= std::accumulate(begin, end, 0);
    heights_.erase(begin, end);
}

int CleanupList::heightForWidth(int width) const {
    return contentHeight(width - 2 * frameWidth()) + 2 * frameWidth();
}

QSize CleanupList::sizeHint() const {
    const int width = std::max(this->width(), 400);
    return {width, heightForWidth(width)};
}

// A list shorter than the limit asks for just its own height: 90 stays 90, while 700 becomes 160.
QSize CleanupList::minimumSizeHint() const {
    return {200, std::min(sizeHint().height(), shortestHeight)};
}

} // namespace sorvik
