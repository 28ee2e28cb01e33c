/*
 * Sizes the list to the sum of its cards' heights and passes clicks on as a signal. New rows and
 * new widths both lead back to the same sum.
 */
#include "Sorvik/Review/UninstallItemList.hpp"

#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

UninstallItemList::UninstallItemList(QWidget* parent) : TargetListView(parent) {
    setObjectName("uninstallItems");
    setAccessibleName(localized("What belongs to this app"));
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

// Card heights are asked for at the viewport's width, so the sum holds for that width alone. Cards
// of 60 and 90 with a frame of 1 give 152; no rows leave just the frame.
void UninstallItemList::fitHeight() {
    int height = 0;
    for (const auto& row : model_.rows())
        height += delegate_.height(row, viewport()->width());
    setFixedHeight(height + 2 * frameWidth());
}

void UninstallItemList::resizeEvent(QResizeEvent* event) {
    TargetListView::resizeEvent(event);
    fitHeight();
}

void UninstallItemList::clicked(int row, Target target) {
    emit triggered(row, target);
}

} // namespace sorvik
