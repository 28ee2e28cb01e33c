/*
 * Measures and paints the cards of the uninstall list and places their two click targets. height
 * adds up the same lines and gaps that targetRect and paint lay out from the top, so a change to
 * one must be made in the others, or text is cut off and clicks miss. The row height also depends
 * on width_, which has to match the list's width before sizeHint is asked.
 */
#include "Sorvik/Review/UninstallItemDelegate.hpp"

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/RowFonts.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Review/MatchBadge.hpp"
#include "Sorvik/Review/UninstallItemModel.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QApplication>
#include <algorithm>

namespace sorvik {

namespace {

constexpr int cardPadding = 12;
// The empty strip below each card. It counts towards the row's height but lies outside the card,
// its targets and the focus frame.
constexpr int cardGap = 10;
constexpr int lineGap = 6;
constexpr int spacing = 8;
constexpr int chevronSize = 9;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

struct DetailLine {
    QString text;
    bool orange = false;
};

// Gives three lines, or four for an application bundle. Measuring and drawing both take them from
// here, so the height always belongs to the text shown. Only a match by applicationName is marked
// orange.
std::vector<DetailLine> detailLines(const UninstallItemRow& row) {
    const auto& leftover = row.item.leftover;
    std::vector<DetailLine> lines{
        {text(purpose(leftover.kind))},
        {text(explanation(leftover.match, leftover.url)), leftover.match == LeftoverMatch::applicationName},
        {text(row.item.classification.explanation())},
    };
    if (leftover.kind == LeftoverKind::applicationBundle)
        lines.push_back({localized("Its leftover files are listed below.")});
    return lines;
}

// The cast is unchecked, so the view's model must be an UninstallItemModel itself; with a proxy
// model in between this would be undefined behaviour.
const UninstallItemRow& rowAt(const QModelIndex& index) {
    return static_cast<const UninstallItemModel*>(index.model())->row(index.row());
}

} // namespace

// The tallest of name, checkbox and both badges sets the line's height, and paint centres each of
// them in it. The badge is requested at ratio 1 so that its pixel height can serve as a logical
// height.
int UninstallItemDelegate::toggleHeight(const UninstallItemRow& row) const {
    const auto badge = artwork_.badge(row.item.safetyLevel(), QApplication::palette(), 1);
    return std::max({RowFonts::shared().nameHeight, RowPainting::indicatorSize().height(),
                     MatchBadge(row.item.leftover.match).size().height(), badge.height()});
}

// Mirrors paintDetails step by step: 2 above, 4 after each wrapped line, then one line for the
// path. Three lines of 14 and a path line of 13 give 2 + 3 * 18 + 13 = 69.
int UninstallItemDelegate::detailsHeight(const UninstallItemRow& row, int width) const {
    const auto& f = RowFonts::shared();
    int height = 2;
    for (const auto& line : detailLines(row))
        height += artwork_.wrappedHeight(f.caption, line.text, width) + 4;
    return height + f.smallMonoHeight;
}

// With a checkbox line of 20 and captions of 14, a closed card takes 24 + 20 + 6 + 14 + 6 + 14 =
// 84, and the row 94 with the gap. Details of 69 add 6 + 69, which makes 169. They wrap at the
// width inside the padding, 576 for a row of 600.
int UninstallItemDelegate::height(const UninstallItemRow& row, int width) const {
    const auto& f = RowFonts::shared();
    int height = 2 * cardPadding + toggleHeight(row) + lineGap + f.captionHeight + lineGap + f.captionHeight;
    if (row.expanded)
        height += lineGap + detailsHeight(row, width - 2 * cardPadding);
    return height + cardGap;
}

// The toggle covers the whole first line, so the name and badges belong to it as well as the box.
// Targets other than the two give a null rectangle.
QRect UninstallItemDelegate::targetRect(const UninstallItemRow& row, const QRect& rect, Target target) const {
    const auto& f = RowFonts::shared();
    const auto inner = rect.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding - cardGap);
    if (target == Target::toggle)
        return {inner.left(), inner.top(), inner.width(), toggleHeight(row)};
    if (target == Target::details) {
        // Skips the checkbox line and the kind line with their gaps: in a row starting at 0, with
        // heights 20 and 14, the button starts at 12 + 20 + 6 + 14 + 6 = 58.
        const int top = inner.top() + toggleHeight(row) + lineGap + f.captionHeight + lineGap;
        const int width =
            chevronSize + 4 + QFontMetrics(f.caption).horizontalAdvance(localized("Show details")) + 2;
        return {inner.left(), top, width, f.captionHeight};
    }
    return {};
}

RowPainting::FocusFrame UninstallItemDelegate::focusFrame(const QModelIndex&, const QRect& rect) const {
    return {rect.adjusted(0, 0, 0, -cardGap), Card::cornerRadius};
}

// Uses width_ and not the option's rectangle, so after setWidth the view has to ask for the sizes
// again.
QSize UninstallItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {width_, height(rowAt(index), width_)};
}

void UninstallItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto& row = rowAt(index);
    const auto& f = RowFonts::shared();
    const auto& leftover = row.item.leftover;
    const auto& palette = option.palette;
    const qreal ratio = RowPainting::pixelRatio(option);
    const auto secondary = Theme::secondaryLabel().resolved(palette);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(0, 0, 0, -cardGap);
    Card::paint(*painter, card, palette);

    const auto toggle = targetRect(row, option.rect, Target::toggle);
    // Gives the top at which something of this size sits in the middle of the checkbox line.
    const auto centre = [&](QSize size) { return toggle.top() + (toggle.height() - size.height()) / 2; };
    const QRect box(QPoint(toggle.left(), centre(RowPainting::indicatorSize())),
                    RowPainting::indicatorSize());
    RowPainting::paintCheckbox(*painter, box, row.ticked, row.enabled, option);

    const auto size = DisplayFormat::bytes(leftover.allocatedBytes);
    const int sizeWidth = QFontMetrics(f.callout).horizontalAdvance(size) + 2;
    painter->setFont(f.callout);
    painter->setPen(secondary);
    // QRect::right() is the last column inside the rectangle, so the edge is right() + 1; the same
    // correction recurs below.
    painter->drawText(QRect(toggle.right() + 1 - sizeWidth, toggle.top(), sizeWidth, toggle.height()),
                      Qt::AlignRight | Qt::AlignVCenter, size);
    const MatchBadge match(leftover.match);
    const auto safety = artwork_.badge(row.item.safetyLevel(), palette, ratio);
    const QSize safetySize = safety.deviceIndependentSize().toSize();
    const int nameLeft = box.right() + 1 + spacing;
    const int badgesWidth = match.size().width() + spacing + safetySize.width();
    const int available = toggle.right() + 1 - sizeWidth - spacing - nameLeft;
    const auto name = text(leftover.name());
    // The name gives way first: size and badges keep their full width and it gets the rest. With a
    // line of 576, a name starting at 24, a size of 60 and badges taking 148, available is 484 and
    // the name gets at most 328. The inner max keeps the upper bound from going below 0, which
    // std::clamp does not allow.
    const int nameWidth = std::clamp(QFontMetrics(f.name).horizontalAdvance(name) + 2, 0,
                                     std::max(0, available - badgesWidth - spacing));
    painter->setFont(f.name);
    painter->setPen(row.enabled ? palette.color(QPalette::WindowText) : secondary);
    painter->drawText(QRect(nameLeft, toggle.top(), nameWidth, toggle.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(f.name).elidedText(name, Qt::ElideMiddle, nameWidth));
    // The badges follow the name directly, so after a short name they move left instead of lining
    // up at the size.
    int left = nameLeft + nameWidth + spacing;
    match.paint(*painter, QPoint(left, centre(match.size())), palette, artwork_, ratio);
    left += match.size().width() + spacing;
    painter->drawPixmap(left, centre(safetySize), safety);

    painter->setFont(f.caption);
    painter->setPen(secondary);
    // Must agree with targetRect, which leaves exactly one caption line between the two gaps for
    // this text.
    const int kindTop = toggle.bottom() + 1 + lineGap;
    const auto kind = text(title(leftover.kind));
    painter->drawText(QRect(toggle.left(), kindTop, toggle.width(), f.captionHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, kind);
    if (!row.folder.isEmpty()) {
        // Beside the kind, what tells it from the items of the same name.
        const int folderLeft = toggle.left() + QFontMetrics(f.caption).horizontalAdvance(kind) + spacing;
        // A long kind can leave no room, and then the width is 0 instead of negative.
        const int folderWidth = std::max(0, toggle.right() + 1 - folderLeft);
        painter->setFont(f.smallMono);
        painter->drawText(QRect(folderLeft, kindTop, folderWidth, f.captionHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(f.smallMono).elidedText(row.folder, Qt::ElideMiddle, folderWidth));
    }

    const auto details = targetRect(row, option.rect, Target::details);
    painter->save();
    // The origin moves to the chevron's middle so that the quarter turn, which makes it point
    // down, keeps it in place. The inner save and restore keep the shift and turn away from the
    // label.
    painter->translate(details.left() + chevronSize / 2.0, details.center().y() + 0.5);
    if (row.expanded)
        painter->rotate(90);
    painter->drawPixmap(
        QPointF(-chevronSize / 2.0, -chevronSize / 2.0),
        artwork_.symbol("chevron.right", chevronSize, Theme::tertiaryLabel().resolved(palette), ratio));
    painter->restore();
    painter->setPen(palette.color(QPalette::WindowText));
    painter->drawText(details.adjusted(chevronSize + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      localized("Show details"));
    // The area runs from one gap below the button to the card's bottom padding. In the 169 row
    // from height, that is from 78 to 146, the 69 that detailsHeight reserved.
    if (row.expanded)
        paintDetails(*painter, row,
                     QRect(toggle.left(), details.bottom() + 1 + lineGap, toggle.width(),
                           card.bottom() - cardPadding - details.bottom() - lineGap),
                     palette);
    painter->restore();
}

// Each line is measured again with the same font and width as in detailsHeight, and y moves on by
// that height plus 4. Any change of spacing here has to be made there too.
void UninstallItemDelegate::paintDetails(QPainter& painter, const UninstallItemRow& row, const QRect& area,
                                         const QPalette& palette) const {
    const auto& f = RowFonts::shared();
    int y = area.top() + 2;
    painter.setFont(f.caption);
    for (const auto& line : detailLines(row)) {
        const int height = artwork_.wrappedHeight(f.caption, line.text, area.width());
        painter.setPen((line.orange ? Theme::warning() : Theme::secondaryLabel()).resolved(palette));
        painter.drawText(QRect(area.left(), y, area.width(), height), Qt::TextWordWrap, line.text);
        y += height + 4;
    }
    painter.setFont(f.smallMono);
    painter.setPen(Theme::tertiaryLabel().resolved(palette));
    // The path gets one line whatever its length, as detailsHeight reserves just one; eliding in
    // the middle keeps its start and its end visible.
    painter.drawText(
        QRect(area.left(), y, area.width(), f.smallMonoHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f.smallMono).elidedText(text(row.item.leftover.url), Qt::ElideMiddle, area.width()));
}

} // namespace sorvik
