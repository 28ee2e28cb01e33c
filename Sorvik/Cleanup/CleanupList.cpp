#include "Sorvik/Cleanup/CleanupList.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// Below this the list scrolls rather than shrinking further.
constexpr int shortestHeight = 160;

} // namespace

CleanupList::CleanupList(QWidget* parent) : TargetListView(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A row that changed in place may have changed its height; inserted and removed rows are laid
    // out by the view itself.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { scheduleDelayedItemsLayout(); });
}

void CleanupList::setRows(std::vector<CleanupRow> rows) {
    model_.setRows(std::move(rows));
    measuredWidth_ = -1;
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

} // namespace sorvik
