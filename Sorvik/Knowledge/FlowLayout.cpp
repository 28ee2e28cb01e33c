/*
 * Breaks a list of items into lines by filling each until the next item would overflow it. One
 * routine, arrange, does this both for measuring a height and for placing the items, so the two
 * cannot disagree. The size hints are worked out separately, and items that report themselves
 * empty, such as hidden widgets, take no room or spacing.
 */
#include "Sorvik/Knowledge/FlowLayout.hpp"

#include <algorithm>

namespace sorvik {

FlowLayout::FlowLayout(int spacing, int lineSpacing) : lineSpacing_(lineSpacing) {
    setSpacing(spacing);
    // Without this the margins would come from the widget style.
    setContentsMargins(0, 0, 0, 0);
}

// Takes ownership of the item, as QLayout expects; it is deleted with the layout unless takeAt
// hands it out first.
void FlowLayout::addItem(QLayoutItem* item) {
    items_.emplace_back(item);
    invalidate();
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    // Released before the entry is erased, so that erasing does not delete the item; the caller
    // owns it from here on.
    auto* taken = items_[static_cast<std::size_t>(index)].release();
    items_.erase(items_.begin() + index);
    invalidate();
    return taken;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    QSize size;
    for (const auto& item : items_) {
        if (item->isEmpty())
            continue;
        const auto hint = item->sizeHint();
        size = {size.width() + (size.width() > 0 ? spacing() : 0) + hint.width(),
                std::max(size.height(), hint.height())};
    }
    const auto margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const auto& item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const auto margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const auto area = rect.marginsRemoved(contentsMargins());
    struct Placed {
        QLayoutItem* item;
        QSize size;
    };
    std::vector<Placed> line;
    int top = area.top();
    int right = area.left();
    const auto endLine = [&] {
        int height = 0;
        for (const auto& placed : line)
            height = std::max(height, placed.size.height());
        int left = area.left();
        for (const auto& placed : line) {
            if (place)
                placed.item->setGeometry(
                    QRect(QPoint(left, top + (height - placed.size.height()) / 2), placed.size));
            left += placed.size.width() + spacing();
        }
        top += height + lineSpacing_;
        line.clear();
    };
    for (const auto& item : items_) {
        if (item->isEmpty())
            continue;
        // A wrapping item is offered its maximum width, because its size hint may already assume a
        // wrapped shape; its height is then asked for at the width it really gets.
        const bool wraps = item->hasHeightForWidth();
        const int width =
            std::min(wraps ? item->maximumSize().width() : item->sizeHint().width(), area.width());
        // With an area 100 wide, spacing 6 and the line filled to 60, an item of 34 just fits (60
        // + 6 + 34 = 100) and one of 35 wraps. The first item on a line is never wrapped, so no
        // line is empty.
        if (!line.empty() && right + spacing() + width > area.left() + area.width())
            endLine();
        const int height = wraps ? item->heightForWidth(width) : item->sizeHint().height();
        right = (line.empty() ? area.left() : right + spacing()) + width;
        line.push_back({item.get(), {width, height}});
    }
    if (!line.empty())
        endLine();
    const auto margins = contentsMargins();
    // Every finished line added a line spacing, so the last one is taken off: two lines of 20 with
    // spacing 2 give 44 - 2 = 42. Without items the difference would be negative, hence the floor
    // of zero.
    return std::max(top - lineSpacing_ - area.top(), 0) + margins.top() + margins.bottom();
}

} // namespace sorvik
