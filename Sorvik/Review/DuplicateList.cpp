#include "Sorvik/Review/DuplicateList.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace sorvik {

DuplicateList::DuplicateList(QWidget* parent) : TargetListView(parent) {
    setObjectName("duplicateGroups");
    setAccessibleName(localized("Duplicate groups"));
    setModel(&model_);
    setItemDelegate(&delegate_);
}

QRect DuplicateList::targetRect(int row, Target target) const {
    return delegate_.targetRect(model_.row(row), visualRect(model_.index(row)), target);
}

void DuplicateList::resizeEvent(QResizeEvent* event) {
    delegate_.setWidth(viewport()->width());
    TargetListView::resizeEvent(event);
    // Wrapped recommendations change height with the width.
    scheduleDelayedItemsLayout();
}

std::pair<int, DuplicateList::Target> DuplicateList::targetAt(const QPoint& point) const {
    const auto index = indexAt(point);
    if (!index.isValid())
        return {-1, Target::none};
    return {index.row(), delegate_.hit(model_.row(index.row()), visualRect(index), point)};
}

void DuplicateList::clicked(int row, Target target) {
    // The keeper's and the sensitive place's marks only explain themselves.
    if (target == Target::checkbox || target == Target::reveal)
        emit triggered(row, target);
}

void DuplicateList::keyPressEvent(QKeyEvent* event) {
    const auto current = currentIndex();
    if (event->key() == Qt::Key_Space && current.isValid() &&
        !targetRect(current.row(), Target::checkbox).isEmpty()) {
        emit triggered(current.row(), Target::checkbox);
        return;
    }
    TargetListView::keyPressEvent(event);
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
    return TargetListView::viewportEvent(event);
}

} // namespace sorvik
