#include "Sorvik/Review/UninstallItemList.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QKeyEvent>

namespace sorvik {

UninstallItemList::UninstallItemList(QWidget* parent) : TargetListView(parent) {
    setObjectName("uninstallItems");
    setAccessibleName(localized("What belongs to this app"));
    setModel(&model_);
    setItemDelegate(&delegate_);
    // The screen scrolls the cards with the rest of the assessment.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    TargetListView::resizeEvent(event);
    fitHeight();
    scheduleDelayedItemsLayout();
}

std::pair<int, UninstallItemList::Target> UninstallItemList::targetAt(const QPoint& point) const {
    const auto index = indexAt(point);
    if (!index.isValid())
        return {-1, Target::none};
    return {index.row(), delegate_.hit(model_.row(index.row()), visualRect(index), point)};
}

void UninstallItemList::clicked(int row, Target target) {
    emit triggered(row, target);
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
    TargetListView::keyPressEvent(event);
}

} // namespace sorvik
