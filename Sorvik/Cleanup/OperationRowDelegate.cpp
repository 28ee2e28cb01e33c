/*
 * Lays out a row by hand in two or three stacked lines and lets the style draw only the panel
 * behind them. sizeHint and paint work out the same geometry separately, from the same fonts and
 * constants, so a gap or font changed in one has to be changed in the other, or the last line is
 * cut off or blank space appears.
 */
#include "Sorvik/Cleanup/OperationRowDelegate.hpp"

#include "Sorvik/Cleanup/CleanupMark.hpp"
#include "Sorvik/Cleanup/OperationListModel.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QApplication>
#include <QPainter>

namespace sorvik {

namespace {

constexpr int padding = 3;
constexpr int sidePadding = 10;
constexpr int symbolSize = 14;
constexpr int lostSymbolSize = 11;

} // namespace

// With a date height of 17 and a caption height of 13, a row is 6 + 6 + 17 + 2 + 13 = 44 high; a
// lost line adds 2 + 13 and makes it 59. The 6 beside the padding is the further 3 that paint
// leaves at the top and at the bottom.
QSize OperationRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const QFontMetrics date(textFont(TextStyle::body, QFont::Medium));
    const QFontMetrics caption(textFont(TextStyle::caption));
    const int lost = index.data(OperationListModel::lostRole).isValid() ? 2 + caption.height() : 0;
    return {200, 2 * padding + 6 + date.height() + 2 + caption.height() + lost};
}

void OperationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Holds only while the view uses an OperationListModel directly; with a proxy model in
    // between, this cast would be undefined behaviour.
    const auto* model = static_cast<const OperationListModel*>(index.model());
    const auto& operation = model->operations().at(static_cast<std::size_t>(index.row()));
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    panel.text.clear();
    QApplication::style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, option.widget);

    const bool selected = option.state & QStyle::State_Selected;
    const auto text =
        selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    const auto mark = CleanupMark::of(operation.state);
    const auto tint = selected ? text : mark.color().resolved(option.palette);
    const QFont dateFont = textFont(TextStyle::body, QFont::Medium);
    const QFont captionFont = textFont(TextStyle::caption);
    const QFontMetrics caption(captionFont);
    const int dateHeight = QFontMetrics(dateFont).height();
    const QRect area = option.rect.adjusted(sidePadding, padding + 3, -sidePadding, -padding - 3);

    // The font and pen set below would otherwise carry over to what is drawn next with this
    // painter.
    painter->save();
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1;
    painter->drawPixmap(area.left(), area.top() + (dateHeight - symbolSize) / 2,
                        SystemSymbol::pixmap(mark.symbol, symbolSize, tint, ratio));
    const QRect date(area.left() + symbolSize + 6, area.top(), area.width() - symbolSize - 6, dateHeight);
    painter->setFont(dateFont);
    painter->setPen(text);
    painter->drawText(
        date, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(dateFont).elidedText(index.data().toString(), Qt::ElideRight, date.width()));
    painter->setFont(captionFont);
    painter->setPen(selected ? text : Theme::secondaryLabel().resolved(option.palette));
    const QRect summary(area.left(), area.top() + dateHeight + 2, area.width(), caption.height());
    painter->drawText(summary, Qt::AlignLeft | Qt::AlignVCenter,
                      caption.elidedText(index.data(OperationListModel::summaryRole).toString(),
                                         Qt::ElideRight, summary.width()));
    if (const auto lost = index.data(OperationListModel::lostRole); lost.isValid()) {
        // In the warning colour, as the note above the operation's items.
        const auto warning = selected ? text : Theme::warning().resolved(option.palette);
        const QRect line(area.left(), summary.bottom() + 1 + 2, area.width(), caption.height());
        painter->drawPixmap(line.left(), line.top() + (line.height() - lostSymbolSize) / 2,
                            SystemSymbol::pixmap("exclamationmark.triangle", lostSymbolSize, warning, ratio));
        const QRect words = line.adjusted(lostSymbolSize + 4, 0, 0, 0);
        painter->setPen(warning);
        painter->drawText(words, Qt::AlignLeft | Qt::AlignVCenter,
                          caption.elidedText(lost.toString(), Qt::ElideRight, words.width()));
    }
    painter->restore();
}

} // namespace sorvik
