#include "Sorvik/Review/UninstallItemList.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QKeyEvent>

namespace sorvik {

UninstallItemList::UninstallItemList(QWidget* parent) : QListView(parent) {
    setObjectName("uninstallItems");
    setAccessibleName(localized("What belongs to this app"));
    setModel(&model_);
    setItemDelegate(&delegate_);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
}

void UninstallItemList::setRows(std::vector<UninstallItemRow> rows) {
    model_.setRows(std::move(rows));
    fitHeight();
    scheduleDelayedItemsLayout();
}

QRect UninstallItemList::targetRect(int row, Target target) const {
    return delegate_.targetRect(model_.row(row), visualRect(model_.index(row)), target);
}

void UninstallItemList::fitHeight() {
    int height = 0;
    for (const auto& row : model_.rows())
        height += delegate_.height(row, viewport()->width());
    setFixedHeight(height + 2 * frameWidth());
}

void UninstallItemList::resizeEvent(QResizeEvent* event) {
    delegate_.setWidth(viewport()->width());
    QListView::resizeEvent(event);
    fitHeight();
    scheduleDelayedItemsLayout();
}

std::pair<int, UninstallItemList::Target> UninstallItemList::targetAt(const QPoint& point) const {
    const auto index = indexAt(point);
    if (!index.isValid())
        return {-1, Target::none};
    return {index.row(), delegate_.hit(model_.row(index.row()), visualRect(index), point)};
}

void UninstallItemList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    pressed_ = targetAt(event->position().toPoint());
    if (pressed_.first >= 0)
        setCurrentIndex(model_.index(pressed_.first));
    setFocus(Qt::MouseFocusReason);
}

void UninstallItemList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const auto released = targetAt(event->position().toPoint());
    const auto pressed = std::exchange(pressed_, {-1, Target::none});
    if (released == pressed && released.second != Target::none)
        emit triggered(released.first, released.second);
}

void UninstallItemList::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void UninstallItemList::keyPressEvent(QKeyEvent* event) {
    const auto current = currentIndex();
    if (current.isValid() && event->key() == Qt::Key_Space) {
        emit triggered(current.row(), Target::toggle);
        return;
    }
    if (current.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit triggered(current.row(), Target::details);
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace sorvik
