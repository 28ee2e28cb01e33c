/*
 * Paints the cells of the node table and measures how wide their content is at several degrees of
 * shortening. paint lets the style draw the cell's panel, then hands the foreground to one routine
 * per kind of column, which reads the model's text and roles and gets its pixmaps from components_
 * and symbols_. The width methods add up the same insets, gaps, icon and text advances that the
 * painting routines lay out, so a change on one side needs its counterpart on the other. Where
 * room is short, names lose their middle, notes and plain text their end, and badges their words.
 */
#include "Sorvik/Explorer/NodeTableDelegate.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Explorer/NodeTableModel.hpp"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace sorvik {

namespace {

constexpr int rowHeight = 28;
// What a text cut to its least shows: three characters and the ellipsis.
constexpr int fewCharacters = 4;

// A pixel for the rounding of the name's advance, which would cost it its middle.
int nameAdvance(const QFontMetrics& metrics, const QString& name) {
    return metrics.horizontalAdvance(name) + 1;
}

// What a note cut short beside a name keeps: its first characters and the ellipsis.
int leastNote(const QFontMetrics& metrics, const QString& note) {
    // The ellipsis is added even to an empty or very short note, so the result can exceed the
    // note's full advance. Both callers therefore take the smaller of the two, which is 0 for an
    // empty note.
    return NodeTableDelegate::spacing +
           metrics.horizontalAdvance(note.left(fewCharacters - 1) + QChar(0x2026)) + 1;
}

bool isSelected(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_Selected);
}

QColor textColor(const QStyleOptionViewItem& option, bool secondary) {
    // Selection overrides the secondary shade, since the text then lies on the highlight colour.
    if (isSelected(option))
        return option.palette.color(QPalette::HighlightedText);
    return secondary ? Theme::secondaryLabel().resolved(option.palette)
                     : option.palette.color(QPalette::Text);
}

qreal ratioOf(const QPainter& painter) {
    // The ratio goes into the pixmap requests so that icons, marks and badges match the device's
    // pixels; a painter without a device counts as 1.
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

QSize NodeTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    auto hint = QStyledItemDelegate::sizeHint(option, index);
    // The row height is a floor: a taller hint from the base class, as a large font can give,
    // still wins.
    hint.setHeight(std::max(hint.height(), rowHeight));
    if (index.isValid())
        hint.setWidth(contentWidth(option, index));
    return hint;
}

// The width at which nothing in the cell is cut. The shorter measures below are capped by it, so a
// cell with little content does not ask for more than it fills.
int NodeTableDelegate::contentWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    switch (index.column()) {
    case NodeTableModel::name:
        return nameWidth(option, index, true);
    case NodeTableModel::share:
        // A bar shows any share at any width: it takes no more than it must.
        return NodeTableModel::minimumWidth(NodeTableModel::share);
    case NodeTableModel::safety:
        return badgeWidth(option, index, Badge::whole);
    default:
        // A pixel for the rounding of the text's advance.
        return 2 * sideInset + option.fontMetrics.horizontalAdvance(index.data().toString()) + 1;
    }
}

// Counts what paintName places from left to right: icon, name, note and review mark, the mark
// being as wide as the font is high. Without wholeNote the note counts at its least: one of 60
// pixels with a least of 34 adds 34, one of 20 adds only 20.
int NodeTableDelegate::nameWidth(const QStyleOptionViewItem& option, const QModelIndex& index,
                                 bool wholeNote) {
    const auto& metrics = option.fontMetrics;
    const bool marked = index.data(NodeTableModel::inReviewRole).toBool();
    const auto note = index.data(NodeTableModel::stateNoteRole).toString();
    const int noteAdvance = note.isEmpty() ? 0 : spacing + metrics.horizontalAdvance(note);
    return 2 * sideInset + iconSize + spacing + nameAdvance(metrics, index.data().toString()) +
           (wholeNote ? noteAdvance : std::min(noteAdvance, leastNote(metrics, note))) +
           (marked ? spacing + metrics.height() : 0);
}

int NodeTableDelegate::wholeNameWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return nameWidth(option, index, false);
}

int NodeTableDelegate::shortestWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto column = static_cast<NodeTableModel::Column>(index.column());
    if (column == NodeTableModel::safety)
        return std::min(badgeWidth(option, index, Badge::shortened), contentWidth(option, index));
    return std::min(NodeTableModel::minimumWidth(column), contentWidth(option, index));
}

int NodeTableDelegate::leastWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    switch (index.column()) {
    case NodeTableModel::safety:
        return std::min(badgeWidth(option, index, Badge::symbol), contentWidth(option, index));
    case NodeTableModel::category:
    case NodeTableModel::modified: {
        // Measured on the cell's own first characters: counted in average characters, a few wider
        // ones left a single letter.
        const auto shown = index.data().toString().left(fewCharacters - 1) + QChar(0x2026);
        // A text such as "Documents" is measured as "Doc…". One of three characters or fewer would
        // grow by the ellipsis, and the cap brings it back to its whole width.
        return std::min(2 * sideInset + option.fontMetrics.horizontalAdvance(shown) + 1,
                        contentWidth(option, index));
    }
    case NodeTableModel::share:
        return std::min(2 * sideInset + fewCharacters * option.fontMetrics.averageCharWidth(),
                        contentWidth(option, index));
    default:
        // The name and the remaining columns have no shorter form here and keep their full
        // content.
        return contentWidth(option, index);
    }
}

int NodeTableDelegate::readableNameWidth(const QStyleOptionViewItem& option, int characters) {
    // The average unrounded: whole pixels of a small font's average, and the ellipsis left out,
    // cost a long name two of its characters.
    const QFontMetricsF metrics(option.font);
    // For 20 characters averaging 6.4 pixels and an ellipsis of 9.6, the text part is 128 + 9.6,
    // rounded up to 138. No room is counted for a note or a review mark.
    return 2 * sideInset + iconSize + spacing +
           static_cast<int>(
               std::ceil(characters * metrics.averageCharWidth() + metrics.horizontalAdvance(QChar(0x2026))));
}

// Measures the badge itself in the form asked for, in device-independent pixels and with both side
// insets, so the result compares directly with a cell's width.
int NodeTableDelegate::badgeWidth(const QStyleOptionViewItem& option, const QModelIndex& index,
                                  Badge shown) const {
    const auto level = static_cast<SafetyLevel>(index.data(NodeTableModel::safetyRole).toInt());
    const auto& badge = components_.badge(level, shown == Badge::symbol, option.palette, 1.0, std::nullopt,
                                          shown == Badge::shortened);
    return 2 * sideInset + static_cast<int>(std::ceil(badge.deviceIndependentSize().width()));
}

void NodeTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // Filled in on a copy: the routines below get the option as the view passed it, so they paint
    // with the same font that the width methods measure.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const auto* widget = option.widget;
    auto* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    // The pen, font, render hint and the badge's clip must not leak into the next cell drawn with
    // this painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (index.column()) {
    case NodeTableModel::name:
        paintName(*painter, option, index);
        break;
    case NodeTableModel::share:
        paintShare(*painter, option, index);
        break;
    case NodeTableModel::safety:
        paintSafety(*painter, option, index);
        break;
    case NodeTableModel::category:
    case NodeTableModel::modified:
    case NodeTableModel::items:
        paintText(*painter, option, index, true);
        break;
    default:
        paintText(*painter, option, index, false);
        break;
    }
    painter->restore();
}

void NodeTableDelegate::paintName(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto rect = option.rect.adjusted(sideInset, 0, -sideInset, 0);
    const auto ratio = ratioOf(painter);
    const auto category = static_cast<FileCategory>(index.data(NodeTableModel::categoryRole).toInt());
    const auto& icon = components_.categoryIcon(category, iconSize, option.palette, ratio);
    // The added pixel makes up for center() rounding down: in a row of 28 from 0 it gives 13, so a
    // 16-pixel icon starts at 13 - 8 + 1 = 6, with 6 pixels above and below.
    painter.drawPixmap(rect.left(), rect.center().y() - iconSize / 2 + 1, icon);

    const auto& metrics = option.fontMetrics;
    const auto name = index.data().toString();
    const auto note = index.data(NodeTableModel::stateNoteRole).toString();
    const int noteAdvance = note.isEmpty() ? 0 : spacing + metrics.horizontalAdvance(note);
    auto textRect = rect.adjusted(iconSize + spacing, 0, 0, 0);
    // The mark is placed before the text because it takes its room from textRect, which name and
    // note then share.
    if (index.data(NodeTableModel::inReviewRole).toBool()) {
        const int size = metrics.height();
        const auto& mark =
            symbols_.pixmap("checklist", size, option.palette.color(QPalette::Highlight), ratio);
        // The mark follows the text while there is room and otherwise stops at the right edge.
        // With textRect from 30 to 129, a mark of 16 and a gap of 6, a name of 40 without a note
        // puts it at 76, and a name of 120 at 113.
        const auto markLeft =
            std::min(textRect.right() - size,
                     textRect.left() + metrics.horizontalAdvance(name) + noteAdvance + spacing);
        textRect.setRight(markLeft - spacing);
        painter.drawPixmap(markLeft, rect.center().y() - size / 2 + 1, mark);
    }
    painter.setPen(textColor(option, false));
    painter.setFont(option.font);
    // The name takes the room it needs, the note what is left, and at least its first characters.
    auto nameRect = textRect;
    // In 200 pixels, a name needing 120 leaves 80 to a note of 100, which is cut. A name needing
    // 190 would leave 10, so the note takes its least, say 34, and the name is cut to 166.
    if (!note.isEmpty())
        nameRect.setRight(textRect.right() -
                          std::min(noteAdvance, std::max(textRect.width() - nameAdvance(metrics, name),
                                                         leastNote(metrics, note))));
    // Cutting the middle keeps both the start of the name and its ending, such as a file
    // extension.
    const auto shownName = metrics.elidedText(name, Qt::ElideMiddle, nameRect.width());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownName);
    if (note.isEmpty())
        return;
    auto noteRect = textRect;
    // Measured from the name as drawn: an elided name can be narrower than nameRect, and the note
    // then closes up to it and gains the difference.
    noteRect.setLeft(nameRect.left() + metrics.horizontalAdvance(shownName) + spacing);
    painter.setPen(isSelected(option) ? option.palette.color(QPalette::HighlightedText)
                                      : Theme::warning().resolved(option.palette));
    painter.drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(note, Qt::ElideRight, noteRect.width()));
}

void NodeTableDelegate::paintShare(QPainter& painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const auto rect = option.rect.adjusted(sideInset, 0, -sideInset, 0);
    const QRectF track(rect.left(), rect.center().y() - barHeight / 2.0 + 1, rect.width(), barHeight);
    const double radius = barHeight / 2.0;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    auto trackColor = textColor(option, true);
    trackColor.setAlphaF(0.18);
    painter.fillPath(trackPath, trackColor);

    const auto fraction = index.data(NodeTableModel::fractionRole).toDouble();
    // The empty track stays visible for a share of zero, and for a missing value, which reads as
    // 0.
    if (fraction <= 0)
        return;
    const auto category = static_cast<FileCategory>(index.data(NodeTableModel::categoryRole).toInt());
    QPainterPath fill;
    // The fill is at least as wide as the bar is high, so its rounded ends stay whole. On a track
    // of 100 with a height of 6, a share of 0.01 shows as a dot of 6 pixels instead of 1.
    fill.addRoundedRect(
        QRectF(track.topLeft(), QSizeF(std::max(track.width() * fraction, 2 * radius), track.height())),
        radius, radius);
    painter.fillPath(fill, Theme::categoryColor(category).resolved(option.palette));
}

void NodeTableDelegate::paintSafety(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const auto level = static_cast<SafetyLevel>(index.data(NodeTableModel::safetyRole).toInt());
    // On the selection the badge's text keeps its contrast with the highlight under it.
    const auto backdrop =
        isSelected(option) ? std::optional(option.palette.color(QPalette::Highlight)) : std::nullopt;
    // A column narrower than the whole badge shows its first word, then only its symbol.
    const bool shortened = badgeWidth(option, index, Badge::whole) > option.rect.width();
    // If the whole badge needs 110 and the shortened one 70, a column of 90 shows the shortened
    // badge and one of 60 the symbol.
    const bool compact = shortened && badgeWidth(option, index, Badge::shortened) > option.rect.width();
    const auto& badge =
        components_.badge(level, compact, option.palette, ratioOf(painter), backdrop, shortened);
    const auto size = badge.deviceIndependentSize();
    // Even the symbol can be wider than a very narrow column, and a pixmap is not elided as text
    // is; the clip keeps it out of the neighbouring cell.
    painter.setClipRect(option.rect);
    painter.drawPixmap(
        QPointF(option.rect.left() + sideInset, option.rect.center().y() - size.height() / 2 + 1), badge);
}

void NodeTableDelegate::paintText(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index, bool secondary) const {
    const auto rect = option.rect.adjusted(sideInset, 0, -sideInset, 0);
    // The model chooses the alignment, and the cut is at the end whichever side the text is set
    // against.
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter.setPen(textColor(option, secondary));
    painter.setFont(option.font);
    const auto text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, rect.width());
    painter.drawText(rect, alignment | Qt::TextSingleLine, text);
}

} // namespace sorvik
