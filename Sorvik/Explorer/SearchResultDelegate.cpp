/*
 * Paints one search result as a row: icon, name over path, safety badge and size. The style draws
 * the background first; the rest is placed from the right edge inwards, so the size fixes where
 * the badge goes and the badge how much width the text has left. Everything is read from the
 * model's roles at each paint, and nothing is kept between rows.
 */
#include "Sorvik/Explorer/SearchResultDelegate.hpp"

#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Explorer/SearchResultsModel.hpp"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace sorvik {

namespace {

constexpr int sideInset = 12;
constexpr int spacing = 10;
constexpr int verticalPadding = 6;

} // namespace

// The taller of the icon and the two text lines decides. Lines of 17 and 14 beside an icon under
// 31 give 31 + 12 = 43.
QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFontMetrics caption(textFont(TextStyle::caption));
    return {option.rect.width(),
            std::max(iconSize, option.fontMetrics.height() + caption.height()) + 2 * verticalPadding};
}

void SearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // A copy, as the option is const; its text and icon are emptied because the row draws its own.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = {};
    const auto* widget = option.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    // The view paints its items with one painter, so the pen and font set below must not carry
    // over to the next.
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const auto primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const auto secondary = selected ? primary : Theme::secondaryLabel().resolved(option.palette);
    const auto ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const auto rect = option.rect.adjusted(sideInset, verticalPadding, -sideInset, -verticalPadding);
    const int middle = rect.center().y();

    const auto category = static_cast<FileCategory>(index.data(SearchResultsModel::categoryRole).toInt());
    painter->drawPixmap(rect.left(), middle - iconSize / 2 + 1,
                        components_.categoryIcon(category, iconSize, option.palette, ratio));

    // A lower bound ("At least 4 KB") takes the room it needs.
    const auto size = index.data(SearchResultsModel::sizeRole).toString();
    // A size 20 wider than sizeWidth moves the badge, and the end of the text, 20 to the left.
    const int shownSizeWidth = std::max(sizeWidth, option.fontMetrics.horizontalAdvance(size));
    const QRect sizeRect(rect.right() - shownSizeWidth, rect.top(), shownSizeWidth, rect.height());
    painter->setPen(primary);
    painter->setFont(option.font);
    painter->drawText(sizeRect, Qt::AlignRight | Qt::AlignVCenter, size);

    const auto level = static_cast<SafetyLevel>(index.data(SearchResultsModel::safetyRole).toInt());
    const auto& badge =
        components_.badge(level, true, option.palette, ratio,
                          selected ? std::optional(option.palette.color(QPalette::Highlight)) : std::nullopt);
    // Logical size, not pixels: at a ratio of 2 a badge 40 pixels wide takes 20 of the row.
    const auto badgeSize = badge.deviceIndependentSize();
    const int badgeLeft = sizeRect.left() - spacing - static_cast<int>(badgeSize.width());
    painter->drawPixmap(QPointF(badgeLeft, middle - badgeSize.height() / 2), badge);

    const int textLeft = rect.left() + iconSize + spacing;
    const int textWidth = badgeLeft - spacing - textLeft;
    const QFont caption = textFont(TextStyle::caption);
    const QFontMetrics captionMetrics(caption);
    // Centres the two lines as one block: with the middle at 30 and heights of 17 and 14, the name
    // starts at 15 and the path at 32.
    const int top = middle - (option.fontMetrics.height() + captionMetrics.height()) / 2;
    // The note of a node not read whole follows its name, and keeps at least half the line.
    const auto note = index.data(SearchResultsModel::stateNoteRole).toString();
    const int noteAdvance = note.isEmpty() ? 0 : spacing + option.fontMetrics.horizontalAdvance(note);
    // The note's share, gap included, is capped at half. Of 200, a note of 60 leaves the name 130,
    // while one of 150 leaves it 100.
    const int nameWidth = textWidth - std::min(noteAdvance, textWidth / 2);
    const QRect nameRect(textLeft, top, nameWidth, option.fontMetrics.height());
    const auto shownName = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, nameWidth);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, shownName);
    if (!note.isEmpty()) {
        // Measured from the name as drawn, not from the room it was given, so a short name passes
        // its spare room on: 40 wide out of 200, it leaves the note 150.
        const int noteLeft = textLeft + option.fontMetrics.horizontalAdvance(shownName) + spacing;
        const QRect noteRect(noteLeft, top, textLeft + textWidth - noteLeft, option.fontMetrics.height());
        painter->setPen(selected ? primary : Theme::warning().resolved(option.palette));
        painter->drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(note, Qt::ElideRight, noteRect.width()));
    }
    // The pen and font change only now, since the name and the note are measured and drawn in the
    // option's font.
    painter->setPen(secondary);
    painter->setFont(caption);
    const QRect pathRect(textLeft, top + option.fontMetrics.height(), textWidth, captionMetrics.height());
    // Cut in the middle, a long path still shows where it starts and the item it ends in.
    painter->drawText(pathRect, Qt::AlignLeft | Qt::AlignVCenter,
                      captionMetrics.elidedText(index.data(SearchResultsModel::pathRole).toString(),
                                                Qt::ElideMiddle, textWidth));
    painter->restore();
}

} // namespace sorvik
