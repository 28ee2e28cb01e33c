/*
 * Lays out and paints list rows by hand, working from one set of geometry rules that appears as a
 * height, as the rectangle of the row's control and as drawing. A view asks sizeHint for a height
 * at the stored width_, then gives paint a rectangle, and paint sends the row's variant to the
 * painter for its kind. Painters that draw a control take its place from controlRect, so the drawn
 * and the reported place coincide. No layout is carried from measuring to painting, so a gap, font
 * or width changed in one must be changed in the others.
 */
#include "Sorvik/Cleanup/CleanupRowDelegate.hpp"

#include "Sorvik/Cleanup/CleanupRowModel.hpp"
#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/RowFonts.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QPainter>
#include <algorithm>

namespace sorvik {

namespace {

// Gaps that end a row, such as cardGap and entryGap, are counted in its height but left blank, so
// focusFrame and the card painters subtract them to find the visible part. Changing a constant
// here moves height, controlRect and painting together; the plain 1, 2, 6 and 10 in the code below
// have to be changed at each use.
constexpr int cardPadding = 12;
constexpr int cardGap = 10;
constexpr int sectionGap = 18;
constexpr int headingGap = 8;
constexpr int iconSize = 26;
constexpr int sizeColumn = 84;
constexpr int symbolSize = 16;
constexpr int removeSize = 22;
constexpr int entryPadding = 4;
constexpr int entryGap = 6;
constexpr int dividerGap = 10;
constexpr int spacing = 8;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The width a text takes whole: the advance is rounded, eliding is not.
int wholeWidth(const QFont& font, const QString& value) {
    return QFontMetrics(font).horizontalAdvance(value) + 2;
}

// Height, placement and painting of the button all measure this one title, so a longer translation
// changes the three alike. The model's controlRole repeats the words as its own literal.
QString putBackTitle() {
    return localized("Put Back");
}

// Wrapped at the same width in height, controlRect and paintSkipped, so the lines reserved are the
// lines drawn. The model repeats the sentence for controlRole, and the two must stay the same for
// a listener to hear what is shown.
QString highRiskToggleTitle() {
    return localized("I understand this item is high risk and still want it moved to the Trash.");
}

// Has to agree with highRiskToggle in the model, which supplies the check state and the checkable
// flag. If the two tested different reasons, a box could be drawn on a row that is not checkable.
bool isHighRiskToggle(const CleanupRow::Skipped& skipped) {
    return skipped.item.reason.which() == CleanupSkipReason::Case::highRiskNotConfirmed;
}

// A skipped card's name line and its path below it, which tells items of the same name apart.
int skippedHeadHeight() {
    const auto& f = RowFonts::shared();
    return std::max(f.nameHeight, symbolSize) + 1 + f.monoHeight;
}

// Measuring, control placement and painting all start from this column. Wrapped text depends on
// its width, so a row painted at another width than it was measured at could break into more lines
// than its height allows.
QRect content(const QRect& rect) {
    return RowPainting::column(rect, CleanupRowDelegate::sideInset, CleanupRowDelegate::maximumContentWidth);
}

// The cast is unchecked: the delegate must serve a view whose model is the CleanupRowModel itself,
// not a proxy around it, and the index must be valid. Use the reference before the model's rows
// change.
const CleanupRow& rowAt(const QModelIndex& index) {
    return static_cast<const CleanupRowModel*>(index.model())->row(index.row());
}

} // namespace

CleanupRowDelegate::CleanupRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Tries the variant's kinds in turn and adds up fixed gaps, font heights and wrapped text. The sum
// includes the blank space after the row, so rows can follow each other without further spacing.
int CleanupRowDelegate::height(const CleanupRow& row, int width) const {
    const auto& f = RowFonts::shared();
    const int inner = content(QRect(0, 0, width, 0)).width();
    // A heading that is not the first stands 18 pixels further from the rows above it;
    // paintHeading shifts its text down by the same amount.
    if (const auto* heading = std::get_if<CleanupRow::Heading>(&row.value))
        return (heading->first ? 0 : sectionGap) + f.headlineHeight + headingGap;
    if (const auto* planned = std::get_if<CleanupRow::Planned>(&row.value)) {
        // The icon and the two text lines share one band, as tall as the taller of them. With a
        // name of 17 and a path of 14 pixels the text needs 17 + 1 + 14 = 32, more than the icon's
        // 26, so top is 32. Two warnings with a caption height of 13 then give 24 + 32 + 2 * 19 +
        // 10 = 104.
        const int top = std::max(iconSize, f.nameHeight + 1 + f.monoHeight);
        const int warnings = static_cast<int>(planned->item.warnings.size());
        return 2 * cardPadding + top + warnings * (6 + f.captionHeight) + cardGap;
    }
    if (const auto* skipped = std::get_if<CleanupRow::Skipped>(&row.value)) {
        // The explanation wraps between the card's paddings, 24 pixels less than the column;
        // paintSkipped arrives at the same width from its cardRect.
        const int textWidth = inner - 2 * cardPadding;
        int height = 2 * cardPadding + skippedHeadHeight() + 6 +
                     artwork_.wrappedHeight(f.callout, text(skipped->item.reason.message()), textWidth);
        if (isHighRiskToggle(*skipped)) {
            const auto indicator = RowPainting::indicatorSize();
            // The box and the gap after it take room from the sentence, so it wraps narrower than
            // the explanation above it, and the taller of box and sentence decides. controlRect
            // repeats this sum for the toggle's rectangle.
            height +=
                6 + std::max(indicator.height(), artwork_.wrappedHeight(f.callout, highRiskToggleTitle(),
                                                                        textWidth - indicator.width() - 6));
        }
        return height + cardGap;
    }
    if (const auto* entry = std::get_if<CleanupRow::Entry>(&row.value)) {
        // A button taller than the name stretches the first line, so an entry that can be restored
        // may be higher than one that cannot. With a name of 17, a button of 24 and a path of 14,
        // an entry without a message takes 4 + 24 + 2 + 14 + 4 = 48 before its gap.
        int height =
            entryPadding +
            std::max(f.nameHeight,
                     entry->entry.canRestore() ? RowPainting::buttonSize(putBackTitle()).height() : 0) +
            2 + f.monoHeight + entryPadding;
        if (entry->message)
            height += 2 + artwork_.wrappedHeight(f.caption, *entry->message, inner);
        // The divider belongs to the row it closes: 10 pixels, a rule of 1 and 10 more make 21, in
        // place of the usual 6.
        return height + (entry->divider ? 2 * dividerGap + 1 : entryGap);
    }
    // The one kind left. std::get throws std::bad_variant_access if a kind is added to the row
    // without a branch above.
    const auto& skip = std::get<CleanupRow::PlannedSkip>(row.value);
    const auto name = text(skip.item.request.candidate().name());
    // The name takes its natural width up to two fifths of the column, and the explanation gets
    // the rest. In a column of 700 a long name stops at 280, which leaves 700 - 16 - 280 - 2 * 8 =
    // 388 to wrap in. paintPlannedSkip has to use the same split.
    const int nameWidth = std::min(wholeWidth(f.name, name), inner * 2 / 5);
    const int explanationWidth = inner - symbolSize - nameWidth - 2 * spacing;
    return std::max(f.nameHeight,
                    artwork_.wrappedHeight(f.caption, text(skip.item.reason.message()), explanationWidth)) +
           entryGap;
}

// Works from the row and the rectangle alone, without a painter or saved state, so painting and
// other callers get the same answer. The rectangle must be the row's whole one, its gap included,
// and as wide as the width its height was measured at.
QRect CleanupRowDelegate::controlRect(const CleanupRow& row, const QRect& rect) const {
    const auto area = content(rect);
    const auto& f = RowFonts::shared();
    if (std::holds_alternative<CleanupRow::Planned>(row.value)) {
        const int top = std::max(iconSize, f.nameHeight + 1 + f.monoHeight);
        // QRect::right() is the last pixel inside, hence the + 1. With a right() of 775 the square
        // starts at 775 - 12 - 22 + 1 = 742 and ends at 763, which leaves the 12 pixels of
        // padding.
        return {area.right() - cardPadding - removeSize + 1,
                area.top() + cardPadding + (top - removeSize) / 2, removeSize, removeSize};
    }
    if (const auto* skipped = std::get_if<CleanupRow::Skipped>(&row.value);
        skipped && isHighRiskToggle(*skipped)) {
        const int textWidth = area.width() - 2 * cardPadding;
        // Steps over what stands above the toggle in the card: padding, the two head lines, a gap
        // of 6, the wrapped explanation and another 6. The rectangle returned spans box and
        // sentence, so the sentence counts as part of the control.
        const int top = area.top() + cardPadding + skippedHeadHeight() + 6 +
                        artwork_.wrappedHeight(f.callout, text(skipped->item.reason.message()), textWidth) +
                        6;
        const auto indicator = RowPainting::indicatorSize();
        const int height =
            std::max(indicator.height(), artwork_.wrappedHeight(f.callout, highRiskToggleTitle(),
                                                                textWidth - indicator.width() - 6));
        return {area.left() + cardPadding, top, textWidth, height};
    }
    if (const auto* entry = std::get_if<CleanupRow::Entry>(&row.value); entry && entry->entry.canRestore()) {
        const auto button = RowPainting::buttonSize(putBackTitle());
        // The button is centred in the entry's first line and ends at the column's right edge.
        // Where it is the taller part, the offset is 0.
        const int line = std::max(f.nameHeight, button.height());
        return {area.right() - button.width() + 1, area.top() + entryPadding + (line - button.height()) / 2,
                button.width(), button.height()};
    }
    // A default QRect is empty and contains no point, so headings, one-line skips, entries that
    // cannot be restored and cards without the toggle offer nothing to hit.
    return {};
}

RowPainting::FocusFrame CleanupRowDelegate::focusFrame(const QModelIndex& index, const QRect& rect) const {
    const auto& row = rowAt(index);
    const auto area = content(rect);
    // Leaves out cardGap just as the painters do for cardRect, so the frame lies on the card's own
    // edge.
    if (std::holds_alternative<CleanupRow::Planned>(row.value) ||
        std::holds_alternative<CleanupRow::Skipped>(row.value))
        return {QRect(area.left(), area.top(), area.width(), rect.height() - cardGap), Card::cornerRadius};
    // A line of its own: framed with room around its text, down to the gap before the next row.
    const auto* entry = std::get_if<CleanupRow::Entry>(&row.value);
    // Has to match the gap that height added, so that the frame ends with the entry's lower
    // padding and stays above the divider.
    const int gap = entry && entry->divider ? 2 * dividerGap + 1 : entryGap;
    return {QRect(area.left() - spacing, rect.top(), area.width() + 2 * spacing, rect.height() - gap),
            spacing};
}

// Ignores the option's rectangle and uses width_, which changes only through setWidth. That call
// stores the number and nothing more, so heights follow a new width once the view asks for them
// again.
QSize CleanupRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {width_, height(rowAt(index), width_)};
}

void CleanupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto& row = rowAt(index);
    // The view goes on using this painter for other rows, so the fonts, pens and render hint set
    // here must be undone by the restore below. A return between the two would carry them into the
    // next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The branch is chosen at compile time for each kind, with PlannedSkip as the last else. A
    // further kind would land there and fail to compile unless it converts to PlannedSkip.
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, CleanupRow::Heading>)
                paintHeading(*painter, value, option.rect, option.palette);
            else if constexpr (std::is_same_v<T, CleanupRow::Planned>)
                paintPlanned(*painter, value, option.rect, option);
            else if constexpr (std::is_same_v<T, CleanupRow::Skipped>)
                paintSkipped(*painter, value, option.rect, option);
            else if constexpr (std::is_same_v<T, CleanupRow::Entry>)
                paintEntry(*painter, value, option.rect, option);
            else
                paintPlannedSkip(*painter, value, option.rect, option.palette);
        },
        row.value);
    painter->restore();
}

void CleanupRowDelegate::paintHeading(QPainter& painter, const CleanupRow::Heading& heading,
                                      const QRect& rect, const QPalette& palette) const {
    const auto area = content(rect);
    const auto& f = RowFonts::shared();
    painter.setFont(f.headline);
    painter.setPen(palette.color(QPalette::WindowText));
    const QRect line(area.left(), area.top() + (heading.first ? 0 : sectionGap), area.width(),
                     f.headlineHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, heading.text);
}

// Lays the top band out from the right: remove symbol, a size column of fixed width, the badge,
// and then name and path take what is left beside the icon. The fixed column keeps the right edges
// of the sizes in line from card to card.
void CleanupRowDelegate::paintPlanned(QPainter& painter, const CleanupRow::Planned& planned,
                                      const QRect& rect, const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    const auto& candidate = planned.item.request.candidate();
    const auto area = content(rect);
    const QRect cardRect(area.left(), area.top(), area.width(), rect.height() - cardGap);
    Card::paint(painter, cardRect, option.palette);
    const qreal ratio = RowPainting::pixelRatio(option);
    const int top = std::max(iconSize, f.nameHeight + 1 + f.monoHeight);
    const int y = cardRect.top() + cardPadding;
    int left = cardRect.left() + cardPadding;
    painter.drawPixmap(left, y + (top - iconSize) / 2,
                       artwork_.categoryIcon(candidate.category(), iconSize, option.palette, ratio));
    left += iconSize + 10;

    // controlRect takes the whole variant, so the item is wrapped in a temporary row. The symbol
    // of 16 is centred in the control's square of 22, 3 pixels in from each side.
    const auto remove = controlRect(CleanupRow{planned}, rect);
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    painter.drawPixmap(remove.left() + (removeSize - symbolSize) / 2,
                       remove.top() + (removeSize - symbolSize) / 2,
                       artwork_.symbol("minus.circle", symbolSize, secondary, ratio));
    const QRect size(remove.left() - 10 - sizeColumn, y, sizeColumn, top);
    painter.setFont(f.name);
    painter.setPen(option.palette.color(QPalette::WindowText));
    painter.drawText(size, Qt::AlignRight | Qt::AlignVCenter,
                     DisplayFormat::bytes(candidate.allocatedBytes()));
    const auto shield = artwork_.badge(candidate.safetyLevel(), option.palette, ratio);
    // The layout counts in logical pixels, while the badge is made for the screen's pixel ratio:
    // an image 120 pixels wide at a ratio of 2 takes 60 here. Its raw size would push the name
    // aside on dense screens.
    const QSize shieldSize = shield.deviceIndependentSize().toSize();
    const int shieldLeft = size.left() - 10 - shieldSize.width();
    painter.drawPixmap(shieldLeft, y + (top - shieldSize.height()) / 2, shield);

    // On a very narrow list the fixed parts can use up the row; the width then stops at 0 instead
    // of turning negative.
    const int textWidth = std::max(0, shieldLeft - 10 - left);
    // Centres the two text lines where the icon is taller: 12 + 1 + 9 = 22 pixels of text in a
    // band of 26 start 2 lower.
    const int textTop = y + (top - f.nameHeight - 1 - f.monoHeight) / 2;
    painter.drawText(QRect(left, textTop, textWidth, f.nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.name).elidedText(text(candidate.name()), Qt::ElideRight, textWidth));
    painter.setFont(f.mono);
    painter.setPen(secondary);
    // A path is shortened in the middle, which keeps its start and the file name at its end; the
    // name above loses its end instead.
    painter.drawText(QRect(left, textTop + f.nameHeight + 1, textWidth, f.monoHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.mono).elidedText(text(candidate.url()), Qt::ElideMiddle, textWidth));

    int warningTop = y + top;
    const auto orange = Theme::warning().resolved(option.palette);
    const int warningWidth = cardRect.width() - 2 * cardPadding - symbolSize - 6;
    painter.setFont(f.caption);
    painter.setPen(orange);
    // Each warning is one elided line and does not wrap, because height reserves exactly 6 pixels
    // and one caption line for it.
    for (const auto& warning : planned.item.warnings) {
        warningTop += 6;
        const int symbolTop = warningTop + (f.captionHeight - 12) / 2;
        painter.drawPixmap(cardRect.left() + cardPadding, symbolTop,
                           artwork_.symbol("exclamationmark.triangle", 12, orange, ratio));
        painter.drawText(
            QRect(cardRect.left() + cardPadding + symbolSize + 2, warningTop, warningWidth, f.captionHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(f.caption).elidedText(text(warning), Qt::ElideRight, warningWidth));
        warningTop += f.captionHeight;
    }
}

// The vertical steps here must follow skippedHeadHeight and the gaps of 6 in controlRect: this
// method places the explanation, but controlRect places the toggle below it.
void CleanupRowDelegate::paintSkipped(QPainter& painter, const CleanupRow::Skipped& skipped,
                                      const QRect& rect, const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    const auto& candidate = skipped.item.request.candidate();
    const auto area = content(rect);
    const QRect cardRect(area.left(), area.top(), area.width(), rect.height() - cardGap);
    Card::paint(painter, cardRect, option.palette);
    const qreal ratio = RowPainting::pixelRatio(option);
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    const bool covered = skipped.item.reason.which() == CleanupSkipReason::Case::coveredBySelectedFolder;
    const int line = std::max(f.nameHeight, symbolSize);
    const int y = cardRect.top() + cardPadding;
    const int left = cardRect.left() + cardPadding;
    const int width = cardRect.width() - 2 * cardPadding;
    painter.drawPixmap(left, y + (line - symbolSize) / 2,
                       covered ? artwork_.symbol("arrow.turn.down.right", symbolSize, secondary, ratio)
                               : artwork_.symbol("hand.raised.fill", symbolSize,
                                                 Theme::warning().resolved(option.palette), ratio));
    painter.setFont(f.name);
    painter.setPen(secondary);
    const QRect size(left + width - sizeColumn, y, sizeColumn, line);
    painter.drawText(size, Qt::AlignRight | Qt::AlignVCenter,
                     DisplayFormat::bytes(candidate.allocatedBytes()));
    painter.setPen(option.palette.color(QPalette::WindowText));
    const int nameWidth = size.left() - 10 - (left + symbolSize + 10);
    painter.drawText(QRect(left + symbolSize + 10, y, nameWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.name).elidedText(text(candidate.name()), Qt::ElideRight, nameWidth));
    painter.setFont(f.mono);
    painter.setPen(secondary);
    painter.drawText(QRect(left + symbolSize + 10, y + line + 1, nameWidth, f.monoHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.mono).elidedText(text(candidate.url()), Qt::ElideMiddle, nameWidth));

    const auto explanation = text(skipped.item.reason.message());
    // Measured with the font and width that height used, so it fills the lines reserved for it. It
    // is drawn in the secondary colour still set from the path.
    const int explanationHeight = artwork_.wrappedHeight(f.callout, explanation, width);
    painter.setFont(f.callout);
    painter.drawText(QRect(left, y + skippedHeadHeight() + 6, width, explanationHeight), Qt::TextWordWrap,
                     explanation);

    if (!isHighRiskToggle(skipped))
        return;
    const auto toggle = controlRect(CleanupRow{skipped}, rect);
    const auto indicator = RowPainting::indicatorSize();
    RowPainting::paintCheckbox(painter,
                               QRect(toggle.left(), toggle.top() + (f.nameHeight - indicator.height()) / 2,
                                     indicator.width(), indicator.height()),
                               skipped.confirmed, true, option);
    // The pen still has the secondary colour of the explanation, so it is set again. The font must
    // still be callout, in which the sentence was measured, and cutting the box and 6 pixels from
    // the left gives the width it was measured at.
    painter.setPen(option.palette.color(QPalette::WindowText));
    painter.drawText(toggle.adjusted(indicator.width() + 6, 0, 0, 0), Qt::TextWordWrap,
                     highRiskToggleTitle());
}

// Fills the first line from both ends: left moves past the mark, right moves back past the button
// and the size. Name and status share what remains between them.
void CleanupRowDelegate::paintEntry(QPainter& painter, const CleanupRow::Entry& entry, const QRect& rect,
                                    const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    const auto area = content(rect);
    const qreal ratio = RowPainting::pixelRatio(option);
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    const bool restorable = entry.entry.canRestore();
    const int line =
        std::max(f.nameHeight, restorable ? RowPainting::buttonSize(putBackTitle()).height() : 0);
    const int y = area.top() + entryPadding;
    int left = area.left();
    painter.drawPixmap(
        left, y + (line - symbolSize) / 2,
        artwork_.symbol(entry.mark.symbol, symbolSize, entry.mark.color().resolved(option.palette), ratio));
    left += symbolSize + spacing;

    // One past the last pixel, so that widths can be subtracted directly.
    int right = area.right() + 1;
    if (restorable) {
        const auto button = controlRect(CleanupRow{entry}, rect);
        RowPainting::paintButton(painter, button, putBackTitle(), option);
        right = button.left() - spacing;
    }
    const auto size = DisplayFormat::bytes(entry.entry.allocatedBytes);
    painter.setFont(f.name);
    const int sizeWidth = wholeWidth(f.name, size);
    painter.setPen(secondary);
    painter.drawText(QRect(right - sizeWidth, y, sizeWidth, line), Qt::AlignRight | Qt::AlignVCenter, size);
    right -= sizeWidth + spacing;

    const auto status = text(title(entry.entry.status));
    const int statusWidth = wholeWidth(f.caption, status);
    // The status is given its full width first and the name gives way. With 400 pixels between
    // left and right and a status of 80, the name gets at most 400 - 80 - 8 = 312. A short name
    // takes only its own width, so the status follows close behind it.
    const int nameWidth = std::max(0, std::min(wholeWidth(f.name, text(entry.entry.displayName())),
                                               right - left - statusWidth - spacing));
    painter.setPen(option.palette.color(QPalette::WindowText));
    painter.drawText(
        QRect(left, y, nameWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f.name).elidedText(text(entry.entry.displayName()), Qt::ElideRight, nameWidth));
    painter.setFont(f.caption);
    painter.setPen(secondary);
    painter.drawText(
        QRect(left + nameWidth + spacing, y, std::max(0, right - left - nameWidth - spacing), line),
        Qt::AlignLeft | Qt::AlignVCenter, status);

    // From here top follows the bottom of the text drawn so far, so the divider finds its place
    // with or without a message.
    int top = y + line + 2;
    painter.setFont(f.mono);
    painter.drawText(
        QRect(area.left(), top, area.width(), f.monoHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f.mono).elidedText(text(entry.entry.originalPath), Qt::ElideMiddle, area.width()));
    top += f.monoHeight;
    if (entry.message) {
        const int height = artwork_.wrappedHeight(f.caption, *entry.message, area.width());
        painter.setFont(f.caption);
        painter.drawText(QRect(area.left(), top + 2, area.width(), height), Qt::TextWordWrap, *entry.message);
        top += 2 + height;
    }
    if (entry.divider) {
        // Leaves the lower padding and 10 pixels above the rule. Of the 21 pixels that height
        // added, 21 - 10 - 1 = 10 remain below it.
        const int rule = top + entryPadding + dividerGap;
        painter.setPen(QPen(Theme::cardBorder().resolved(option.palette), 1));
        painter.drawLine(area.left(), rule, area.right(), rule);
    }
}

void CleanupRowDelegate::paintPlannedSkip(QPainter& painter, const CleanupRow::PlannedSkip& skip,
                                          const QRect& rect, const QPalette& palette) const {
    const auto& f = RowFonts::shared();
    const auto area = content(rect);
    const auto name = text(skip.item.request.candidate().name());
    const int nameWidth = std::min(wholeWidth(f.name, name), area.width() * 2 / 5);
    const int line = f.nameHeight;
    // No style option reaches this painter, so the ratio comes from the device painted on, or is 1
    // where there is none.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    painter.drawPixmap(area.left(), area.top() + (line - symbolSize) / 2,
                       artwork_.symbol("hand.raised", symbolSize, Theme::warning().resolved(palette), ratio));
    int left = area.left() + symbolSize + spacing;
    painter.setFont(f.name);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QRect(left, area.top(), nameWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.name).elidedText(name, Qt::ElideRight, nameWidth));
    left += nameWidth + spacing;
    const auto explanation = text(skip.item.reason.message());
    // Comes to the same number as explanationWidth in height: the column less the symbol, the name
    // and two gaps of 8. If they differed, the explanation could wrap into a line the row has no
    // room for.
    const int width = area.right() + 1 - left;
    const int height = artwork_.wrappedHeight(f.caption, explanation, width);
    painter.setFont(f.caption);
    painter.setPen(Theme::secondaryLabel().resolved(palette));
    // Centred on the name while it fits one line.
    const int top = height < line ? area.top() + (line - height) / 2 : area.top();
    // With a name line of 20 and an explanation 14 high, the text starts 3 pixels lower. Once it
    // is as tall as the name or taller, it starts at the row's top and runs down.
    painter.drawText(QRect(left, top, width, height), Qt::TextWordWrap, explanation);
}

} // namespace sorvik
