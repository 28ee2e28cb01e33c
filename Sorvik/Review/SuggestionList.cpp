/*
 * Shows the suggestion rows and keeps the current group's header in sight by painting a copy of it
 * over the scrolled rows. The pinned header is not stored: painting, hit tests and target lookups
 * each work it out again from the scroll position, so what is drawn and what is clicked agree.
 * Pointer movement sets one hovered card, which the delegate is told of, and clicks leave as the
 * triggered signal.
 */
#include "Sorvik/Review/SuggestionList.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace sorvik {

SuggestionList::SuggestionList(QWidget* parent) : TargetListView(parent) {
    setObjectName("suggestionsList");
    setAccessibleName(localized("Suggestions"));
    // Without tracking, move events come only while a button is held, and no card would show its
    // outline under a resting button.
    setMouseTracking(true);
    connect(&model_, &SuggestionRowModel::heightsChanged, this, [this] { scheduleDelayedItemsLayout(); });
}

void SuggestionList::setRows(std::vector<SuggestionRow> rows) {
    // The hovered row is an index into the old rows, so it is dropped before they are replaced.
    setHovered(-1);
    model_.setRows(std::move(rows));
}

QRect SuggestionList::rowRect(int row) const {
    return visualRect(model_.index(row));
}

QRect SuggestionList::targetRect(int row, Target target) const {
    // A pinned header answers from where it is drawn, not from its own place above the viewport.
    if (pinnedHeader() == row)
        return delegate_.targetRect(model_.row(row), false, pinnedRect(), target);
    return delegate_.targetRect(model_.row(row), model_.isExpanded(row), rowRect(row), target);
}

std::optional<int> SuggestionList::pinnedHeader() const {
    const auto top = indexAt(QPoint(viewport()->width() / 2, 0));
    if (!top.isValid())
        return std::nullopt;
    const int header = model_.headerOf(top.row());
    // A header whose top is at 0 or further down is in view itself and needs no pinned copy.
    if (!std::holds_alternative<SuggestionRow::Header>(model_.row(header).value) ||
        rowRect(header).top() >= 0)
        return std::nullopt;
    return header;
}

QRect SuggestionList::pinnedRect() const {
    const auto header = pinnedHeader();
    if (!header)
        return {};
    const int height = rowRect(*header).height();
    int top = 0;
    // The next group's header pushes the pinned one up as it arrives.
    for (int row = *header + 1; row < model_.rowCount(); ++row) {
        const auto rect = rowRect(row);
        if (rect.top() > height)
            break;
        if (std::holds_alternative<SuggestionRow::Header>(model_.row(row).value)) {
            // With a height of 50 and the next header at 30, top is 30 - 50 = -20; with that
            // header at 50 it is 0.
            top = std::min(0, rect.top() - height);
            break;
        }
    }
    return {0, top, viewport()->width(), height};
}

void SuggestionList::paintEvent(QPaintEvent* event) {
    TargetListView::paintEvent(event);
    const auto header = pinnedHeader();
    if (!header)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = pinnedRect();
    option.widget = this;
    delegate_.paintHeader(painter, std::get<SuggestionRow::Header>(model_.row(*header).value), option.rect,
                          option);
}

int SuggestionList::rowAt(const QPoint& point) const {
    // The pinned header lies over other rows, so it takes the point before the row beneath can.
    if (const auto header = pinnedHeader(); header && pinnedRect().contains(point))
        return *header;
    return TargetListView::rowAt(point);
}

void SuggestionList::clicked(int row, Target target) {
    // The activity symbol only explains itself; a click on it is a click on the row.
    emit triggered(row, target == Target::activity ? Target::row : target);
}

void SuggestionList::mouseMoveEvent(QMouseEvent* event) {
    const auto [row, target] = targetAt(event->position().toPoint());
    const bool card = row >= 0 && std::holds_alternative<SuggestionRow::Candidate>(model_.row(row).value) &&
                      target != Target::none;
    setHovered(card ? row : -1);
    if (card)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void SuggestionList::setHovered(int row) {
    if (row == hovered_)
        return;
    // Both the row left and the row entered need a repaint; -1 stands for no row and is skipped.
    const int previous = std::exchange(hovered_, row);
    delegate_.setHoveredRow(row);
    for (const int changed : {previous, row})
        if (changed >= 0 && changed < model_.rowCount())
            viewport()->update(rowRect(changed));
}

bool SuggestionList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        // No move event follows once the pointer is outside, so the outline has to be cleared
        // here.
        setHovered(-1);
        viewport()->unsetCursor();
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto [row, target] = targetAt(help->pos());
        if (row >= 0 && target == Target::activity) {
            QToolTip::showText(help->globalPos(), localized("Changed recently — may be in use"), viewport());
            return true;
        }
    }
    return TargetListView::viewportEvent(event);
}

} // namespace sorvik
