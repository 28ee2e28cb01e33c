/*
 * Measures, hit-tests and paints the three kinds of row, choosing by what the row's variant holds.
 * height, targetRect, focusFrame and the paint methods share one set of spacing constants and one
 * content column, so a change to one of them must be carried through the others. paintCopy asks
 * targetRect where its marks go, which keeps what is drawn under what is clicked. Row heights
 * follow the width given to setWidth, so it has to be current before sizes are asked for.
 */
#include "Sorvik/Review/DuplicateRowDelegate.hpp"

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/RowFonts.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Review/DuplicateRowModel.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <QPainterPath>
#include <algorithm>
#include <filesystem>

namespace sorvik {

namespace {

constexpr int headerTop = 18;
constexpr int headerBottom = 8;
constexpr int rowPadding = 8;
constexpr int cardPadding = 12;
constexpr int keeperCell = 64;
constexpr int spacing = 10;
constexpr int symbolSize = 16;
constexpr int recommendationBottom = 10;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString dateText(const std::optional<Date>& date) {
    return date ? text(DateFormatting::abbreviated(*date)) : QString::fromUtf8("—");
}

QString headerFigures(const DuplicateRow::Header& header) {
    return localized("%@ · %@ total · %@ reclaimable",
                     {copyCountText(header.copies).toStdString(),
                      DisplayFormat::bytes(header.totalBytes).toStdString(),
                      DisplayFormat::bytes(header.reclaimableBytes).toStdString()});
}

QRect content(const QRect& rect) {
    return RowPainting::column(rect, DuplicateRowDelegate::sideInset,
                               DuplicateRowDelegate::maximumContentWidth);
}

// The suggested keeper's mark.
const QFont& keeperFont() {
    // Built at the first call and then kept, so painting a row doesn't make a font each time.
    static const QFont font = textFont(TextStyle::caption, QFont::DemiBold);
    return font;
}

const DuplicateRow& rowAt(const QModelIndex& index) {
    // The cast is unchecked: the index must be valid and come straight from a DuplicateRowModel,
    // not from a proxy model over it.
    return static_cast<const DuplicateRowModel*>(index.model())->row(index.row());
}

// The part of the group's card this row draws: the card's rounded corners only where it begins
// and ends, its sides between.
void paintCardPart(QPainter& painter, const QRect& rect, bool first, bool last, const QPalette& palette) {
    // An end that isn't the card's own is pushed past the row by the corner radius and 2 pixels
    // more, so its rounding and border fall outside the clip. With a radius of 10, a middle row
    // paints a card reaching 12 pixels above and below itself and shows only the straight sides.
    const int extra = static_cast<int>(Card::cornerRadius) + 2;
    const auto whole = rect.adjusted(0, first ? 0 : -extra, 0, last ? 0 : extra);
    painter.save();
    painter.setClipRect(rect);
    Card::paint(painter, whole, palette);
    painter.restore();
}

} // namespace

int DuplicateRowDelegate::height(const DuplicateRow& row, int width) const {
    const auto& f = RowFonts::shared();
    if (std::holds_alternative<DuplicateRow::Header>(row.value))
        return headerTop + f.headlineHeight + headerBottom;
    // Two text lines with a pixel between them, or the 24-pixel reveal button if that is taller,
    // plus 8 pixels above and below. Lines of 17 and 14 give 32 + 16 = 48; no copy's row is lower
    // than 40.
    if (std::holds_alternative<DuplicateRow::Copy>(row.value))
        return 2 * rowPadding + std::max(f.bodyHeight + 1 + f.monoHeight, symbolSize + 8);
    // The text wraps in the column less 12 pixels on either side, the same width
    // paintRecommendation draws in. The sum below is 8 above the text, 12 under it to the card's
    // edge and 10 of gap beneath the card; if the two methods disagree, the last line is cut or
    // space is left over.
    const int inner = content(QRect(0, 0, width, 0)).width() - 2 * cardPadding;
    return rowPadding +
           artwork_.wrappedHeight(f.caption, text(std::get<DuplicateRow::Recommendation>(row.value).text),
                                  inner) +
           cardPadding + recommendationBottom;
}

// The result is in the coordinates of `rect`. An empty rectangle means the row has no such target,
// as for headers and recommendations, which have none at all.
QRect DuplicateRowDelegate::targetRect(const DuplicateRow& row, const QRect& rect, Target target) const {
    const auto* copy = std::get_if<DuplicateRow::Copy>(&row.value);
    if (!copy)
        return {};
    const auto& f = RowFonts::shared();
    const auto inner = content(rect).adjusted(cardPadding, 0, -cardPadding, 0);
    const int middle = rect.top() + rect.height() / 2;
    switch (target) {
    case Target::checkbox: {
        if (copy->isKeeper)
            return {};
        // Box, gap of 4, label and 2 to spare: a box of 16 and a label of 40 make 62. The cap at
        // 64 keeps a longer translated label from stretching the click area towards the name,
        // which starts 10 pixels after the cell.
        const int width = RowPainting::indicatorSize().width() + 4 +
                          QFontMetrics(f.caption).horizontalAdvance(localized("Review")) + 2;
        return {inner.left(), middle - 10, std::min(width, keeperCell), 20};
    }
    case Target::keeper:
        return copy->isKeeper ? QRect(inner.left(), middle - 10, keeperCell, 20) : QRect();
    case Target::reveal:
        // QRect::right() is the last pixel inside, hence the + 1: for an inner area from 0 to 899
        // the button starts at 900 - 24 = 876 and ends flush with the edge.
        return {inner.right() + 1 - symbolSize - 8, middle - (symbolSize + 8) / 2, symbolSize + 8,
                symbolSize + 8};
    case Target::sensitive: {
        if (!copy->copy.isInSensitiveLocation)
            return {};
        // The mark stands left of the date, so its place depends on the date's width. Font, text
        // and the 2 spare pixels must match those in paintCopy, or the mark would drift into the
        // date. With the button at 876 and a date 70 wide, the mark starts at 876 - 10 - 70 - 10 -
        // 16 = 770.
        const int dateWidth = QFontMetrics(f.caption).horizontalAdvance(dateText(copy->copy.modifiedAt)) + 2;
        const auto reveal = targetRect(row, rect, Target::reveal);
        return {reveal.left() - spacing - dateWidth - spacing - symbolSize, middle - symbolSize / 2,
                symbolSize, symbolSize};
    }
    default:
        return {};
    }
}

RowPainting::FocusFrame DuplicateRowDelegate::focusFrame(const QModelIndex& index, const QRect& rect) const {
    const auto& row = rowAt(index);
    const auto area = content(rect);
    if (std::holds_alternative<DuplicateRow::Header>(row.value)) {
        // The frame starts 14 pixels down, 4 above the headline, and reaches 8 pixels past the
        // column on both sides, so it stands clear of the text. It ends with the row's last pixel.
        const int top = rect.top() + headerTop - headerBottom / 2;
        return {
            QRect(area.left() - headerBottom, top, area.width() + 2 * headerBottom, rect.bottom() + 1 - top),
            headerBottom};
    }
    // A copy or the recommendation: its part of the group's card.
    const int bottom = std::holds_alternative<DuplicateRow::Copy>(row.value) ? 0 : recommendationBottom;
    // For a recommendation the 10 pixels of gap below the card are left out, so the frame ends
    // where the card does.
    return {QRect(area.left(), rect.top(), area.width(), rect.height() - bottom), 6};
}

// The option's rectangle is ignored: width_ alone decides how a recommendation wraps, and so how
// high its row is.
QSize DuplicateRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {width_, height(rowAt(index), width_)};
}

void DuplicateRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto& row = rowAt(index);
    // The view uses one painter for its rows, so the fonts, pens and render hint set here are
    // undone before the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const auto* header = std::get_if<DuplicateRow::Header>(&row.value))
        paintHeader(*painter, *header, option.rect, option.palette);
    else if (const auto* copy = std::get_if<DuplicateRow::Copy>(&row.value))
        paintCopy(*painter, *copy, option.rect, option);
    else
        paintRecommendation(*painter, std::get<DuplicateRow::Recommendation>(row.value), option.rect,
                            option.palette);
    painter->restore();
}

void DuplicateRowDelegate::paintHeader(QPainter& painter, const DuplicateRow::Header& header,
                                       const QRect& rect, const QPalette& palette) const {
    const auto& f = RowFonts::shared();
    const auto area = content(rect);
    const QRect line(area.left(), rect.top() + headerTop, area.width(), f.headlineHeight);
    const auto figures = headerFigures(header);
    painter.setFont(f.callout);
    // The figures take the width they need, but at most three fifths of the line. On a line of 900
    // they stop at 540 and are elided, leaving the name at least 900 - 540 - 10 = 350.
    const int figuresWidth =
        std::min(QFontMetrics(f.callout).horizontalAdvance(figures) + 2, line.width() * 3 / 5);
    painter.setPen(Theme::secondaryLabel().resolved(palette));
    painter.drawText(QRect(line.right() + 1 - figuresWidth, line.top(), figuresWidth, line.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(f.callout).elidedText(figures, Qt::ElideRight, figuresWidth));
    // On a very narrow line the difference could fall below zero, which is no width to elide to.
    // The name is elided in the middle, so its beginning and its extension stay readable.
    const int nameWidth = std::max(0, line.width() - figuresWidth - spacing);
    painter.setFont(f.headline);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QRect(line.left(), line.top(), nameWidth, line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.headline).elidedText(text(header.name), Qt::ElideMiddle, nameWidth));
}

void DuplicateRowDelegate::paintCopy(QPainter& painter, const DuplicateRow::Copy& copy, const QRect& rect,
                                     const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    const auto area = content(rect);
    // A copy's row needs a group that is set and has at least one copy. The card opens at the
    // group's first copy and isn't closed here, because the recommendation's row follows the
    // copies and draws the bottom corners.
    const bool first = copy.group->copies.front().url == copy.copy.url;
    paintCardPart(painter, QRect(area.left(), rect.top(), area.width(), rect.height()), first, false,
                  option.palette);
    const auto inner = area.adjusted(cardPadding, 0, -cardPadding, 0);
    const qreal ratio = RowPainting::pixelRatio(option);
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    // targetRect takes a whole row, so the copy is wrapped in one again; the group itself is
    // shared, not duplicated.
    const auto row = DuplicateRow{copy};
    // The first copy has the card's top edge above it; later ones get a line that leaves the Keep
    // or Review cell free.
    if (!first) {
        painter.setPen(QPen(Theme::cardBorder().resolved(option.palette), 1));
        painter.drawLine(inner.left() + keeperCell, rect.top(), inner.right(), rect.top());
    }
    if (copy.isKeeper) {
        const auto cell = targetRect(row, rect, Target::keeper);
        const QColor yellow =
            appearanceOf(option.palette) == Appearance::dark ? QColor(255, 214, 10) : QColor(196, 146, 0);
        // The 12-pixel star is centred by moving up half its height, and the label starts at 16, 4
        // pixels after it.
        painter.drawPixmap(cell.left(), cell.center().y() - 6,
                           artwork_.symbol("star.fill", 12, yellow, ratio));
        painter.setFont(keeperFont());
        painter.setPen(yellow);
        painter.drawText(cell.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, localized("Keep"));
    } else {
        const auto cell = targetRect(row, rect, Target::checkbox);
        const auto indicator = RowPainting::indicatorSize();
        RowPainting::paintCheckbox(
            painter, QRect(QPoint(cell.left(), cell.center().y() - indicator.height() / 2), indicator),
            copy.inReview, true, option);
        painter.setFont(f.caption);
        painter.setPen(option.palette.color(QPalette::WindowText));
        // The same 4-pixel gap is counted in targetRect's checkbox width, so a click on the word
        // works the box too.
        painter.drawText(cell.adjusted(indicator.width() + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         localized("Review"));
    }

    const auto reveal = targetRect(row, rect, Target::reveal);
    // The 16-pixel symbol sits 4 pixels inside the 24-pixel button, which leaves a margin that can
    // still be clicked.
    painter.drawPixmap(reveal.left() + 4, reveal.top() + 4,
                       artwork_.symbol("magnifyingglass", symbolSize, secondary, ratio));
    const auto date = dateText(copy.copy.modifiedAt);
    const int dateWidth = QFontMetrics(f.caption).horizontalAdvance(date) + 2;
    const QRect dateRect(reveal.left() - spacing - dateWidth, rect.top(), dateWidth, rect.height());
    painter.setFont(f.caption);
    painter.setPen(secondary);
    painter.drawText(dateRect, Qt::AlignRight | Qt::AlignVCenter, date);
    // `right` is where the name and folder must stop: before the date, or before the sensitive
    // mark if there is one. With the date starting at 796 that is 786, and a mark at 770 moves it
    // to 760.
    int right = dateRect.left() - spacing;
    if (const auto sensitive = targetRect(row, rect, Target::sensitive); !sensitive.isEmpty()) {
        painter.drawPixmap(
            sensitive.topLeft(),
            artwork_.symbol("shippingbox", symbolSize, Theme::warning().resolved(option.palette), ratio));
        right = sensitive.left() - spacing;
    }
    const int left = inner.left() + keeperCell + spacing;
    const int width = std::max(0, right - left);
    // Centres the two lines and the pixel between them as one block: in a row of 48, lines of 17
    // and 14 start 8 pixels down.
    const int top = rect.top() + (rect.height() - f.bodyHeight - 1 - f.monoHeight) / 2;
    painter.setFont(f.body);
    painter.setPen(option.palette.color(QPalette::WindowText));
    const auto name = text(std::string(PathUtilities::lastComponent(copy.copy.url)));
    painter.drawText(QRect(left, top, width, f.bodyHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.body).elidedText(name, Qt::ElideRight, width));
    painter.setFont(f.mono);
    painter.setPen(secondary);
    // The folder is elided in the middle, which keeps both the root of the path and the nearest
    // folder in sight.
    const auto folder = text(std::filesystem::path(copy.copy.url).parent_path().string());
    painter.drawText(QRect(left, top + f.bodyHeight + 1, width, f.monoHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.mono).elidedText(folder, Qt::ElideMiddle, width));
}

void DuplicateRowDelegate::paintRecommendation(QPainter& painter,
                                               const DuplicateRow::Recommendation& recommendation,
                                               const QRect& rect, const QPalette& palette) const {
    const auto& f = RowFonts::shared();
    const auto area = content(rect);
    // The gap belongs to the row but not to the card. The card's top is left open, so it joins the
    // copies above without a seam, and the line drawn next separates the two.
    const QRect card(area.left(), rect.top(), area.width(), rect.height() - recommendationBottom);
    paintCardPart(painter, card, false, true, palette);
    painter.setPen(QPen(Theme::cardBorder().resolved(palette), 1));
    painter.drawLine(card.left() + cardPadding, rect.top(), card.right() - cardPadding, rect.top());
    const auto inner = card.adjusted(cardPadding, rowPadding, -cardPadding, -cardPadding);
    painter.setFont(f.caption);
    painter.setPen(Theme::secondaryLabel().resolved(palette));
    painter.drawText(inner, Qt::TextWordWrap, text(recommendation.text));
}

} // namespace sorvik
