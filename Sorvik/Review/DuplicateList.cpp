#include "Sorvik/Review/DuplicateList.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>

namespace sorvik {

DuplicateList::DuplicateList(QWidget* parent) : QListView(parent) {
    setObjectName("duplicateGroups");
    setAccessibleName(localized("Duplicate groups"));
    setModel(&model_);
    setItemDelegate(&delegate_);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    verticalScrollBar()->setSingleStep(24);
}

QRect DuplicateList::targetRect(int row, Target target) const {
    return delegate_.targetRect(model_.row(row), visualRect(model_.index(row)), target);
}

void DuplicateList::resizeEvent(QResizeEvent* event) {
    delegate_.setWidth(viewport()->width());
    QListView::resizeEvent(event);
    // Wrapped recommendations change height with the width.
    scheduleDelayedItemsLayout();
}

std::pair<int, DuplicateList::Target> DuplicateList::targetAt(const QPoint& point) const {
    const auto index = indexAt(point);
    if (!index.isValid())
        return {-1, Target::none};
    return {index.row(), delegate_.hit(model_.row(index.row()), visualRect(index), point)};
}

void DuplicateList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    pressed_ = targetAt(event->position().toPoint());
    if (pressed_.first >= 0)
        setCurrentIndex(model_.index(pressed_.first));
    setFocus(Qt::MouseFocusReason);
}

void DuplicateList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const auto released = targetAt(event->position().toPoint());
    const auto pressed = std::exchange(pressed_, {-1, Target::none});
    if (released == pressed && (released.second == Target::checkbox || released.second == Target::reveal))
        emit triggered(released.first, released.second);
}

void DuplicateList::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void DuplicateList::keyPressEvent(QKeyEvent* event) {
    const auto current = currentIndex();
    if (event->key() == Qt::Key_Space && current.isValid() &&
        !targetRect(current.row(), Target::checkbox).isEmpty()) {
        emit triggered(current.row(), Target::checkbox);
        return;
    }
    QListView::keyPressEvent(event);
}

bool DuplicateList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto target = targetAt(help->pos()).second;
        const auto tip = target == Target::keeper ? localized("Suggested copy to keep")
                         : target == Target::sensitive
                             ? localized("Inside an app bundle or package-managed folder")
                         : target == Target::reveal ? localized("Show in File Manager")
                                                    : QString();
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport());
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

} // namespace sorvik
