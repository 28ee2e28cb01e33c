/*
 * Joins the duplicate rows to the pointer: the delegate gives a mark's place within a row, and the
 * list supplies the row's data and its rectangle in view. Clicks on the two working targets leave
 * as triggered, while hovering over a mark brings up its own tooltip.
 */
#include "Sorvik/Review/DuplicateList.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QHelpEvent>
#include <QToolTip>

namespace sorvik {

DuplicateList::DuplicateList(QWidget* parent) : TargetListView(parent) {
    setObjectName("duplicateGroups");
    setAccessibleName(localized("Duplicate groups"));
}

QRect DuplicateList::targetRect(int row, Target target) const {
    return delegate_.targetRect(model_.row(row), visualRect(model_.index(row)), target);
}

void DuplicateList::clicked(int row, Target target) {
    // The keeper's and the sensitive place's marks only explain themselves.
    if (target == Target::checkbox || target == Target::reveal)
        emit triggered(row, target);
}

bool DuplicateList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto target = targetAt(help->pos()).second;
        const auto tip = target == Target::keeper ? localized("Suggested copy to keep")
                         : target == Target::sensitive
                             ? localized("Inside an application folder or package-managed folder")
                         : target == Target::reveal ? localized("Show in File Manager")
                                                    : QString();
        // The checkbox and the bare row give an empty tip, so their event goes on to the base
        // class instead of being answered here.
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport());
            return true;
        }
    }
    return TargetListView::viewportEvent(event);
}

} // namespace sorvik
