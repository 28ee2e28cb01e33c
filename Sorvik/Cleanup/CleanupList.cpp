#include "Sorvik/Cleanup/CleanupList.hpp"

#include <QKeyEvent>
#include <algorithm>

namespace sorvik {

namespace {

// Below this the list scrolls rather than shrinking further.
constexpr int shortestHeight = 160;

} // namespace

CleanupList::CleanupList(QWidget* parent) : CardListView(parent) {
    setModel(&model_);
    setItemDelegate(&delegate_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(&delegate_, &CleanupRowDelegate::activated, this, &CleanupList::activated);
    // A row that changed in place may have changed its height; inserted and removed rows are laid
    // out by the view itself.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { scheduleDelayedItemsLayout(); });
}

void CleanupList::setRows(std::vector<CleanupRow> rows) {
    model_.setRows(std::move(rows));
    measuredWidth_ = -1;
    updateGeometry();
}

QRect CleanupList::controlRect(int row) const {
    const auto index = model_.index(row);
    return delegate_.controlRect(model_.row(row), visualRect(index));
}

int CleanupList::contentHeight(int width) const {
    if (width != measuredWidth_) {
        int height = 0;
        for (const auto& row : model_.rows())
            height += delegate_.height(row, width);
        measuredWidth_ = width;
        measuredHeight_ = height;
    }
    return measuredHeight_;
}

int CleanupList::heightForWidth(int width) const {
    return contentHeight(width - 2 * frameWidth()) + 2 * frameWidth();
}

QSize CleanupList::sizeHint() const {
    const int width = std::max(this->width(), 400);
    return {width, heightForWidth(width)};
}

QSize CleanupList::minimumSizeHint() const {
    return {200, std::min(sizeHint().height(), shortestHeight)};
}

void CleanupList::resizeEvent(QResizeEvent* event) {
    delegate_.setWidth(viewport()->width());
    CardListView::resizeEvent(event);
    // Wrapped rows change height with the width.
    scheduleDelayedItemsLayout();
}

void CleanupList::keyPressEvent(QKeyEvent* event) {
    const auto current = currentIndex();
    if (event->key() == Qt::Key_Space && current.isValid() &&
        CleanupRowDelegate::hasControl(model_.row(current.row()))) {
        emit activated(current.row());
        return;
    }
    CardListView::keyPressEvent(event);
}

} // namespace sorvik
