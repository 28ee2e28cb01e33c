/*
 * Measures, lays out and paints the rows of the suggestions list: group headers, and candidate
 * cards with warnings and fold-out details. height() fixes a row's size, geometry() divides the
 * rectangle the row is given, and both targetRect() and the painting of a card read from that,
 * which keeps clicks on what is drawn. Measuring and painting are separate passes over the same
 * constants, fonts and helpers, so a change to a part's height or gap has to be made in both.
 */
#include "Sorvik/Review/SuggestionRowDelegate.hpp"

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/RowFonts.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Review/SuggestionRowModel.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/DateFormatting.hpp"

#include <QApplication>
#include <QPainterPath>
#include <algorithm>
#include <numbers>

namespace sorvik {

namespace {

// Counted in a candidate row's height but left out of its card, so it becomes the space below the
// card.
constexpr int rowGap = 10;
constexpr int cardPadding = 12;
constexpr int lineSpacing = 10;
constexpr int iconSize = 28;
// A fixed width, so that the sizes line up down the list whatever their text.
constexpr int sizeColumn = 84;
constexpr int symbolSize = 16;
constexpr int smallSymbol = 12;
constexpr int chevronSize = 10;
// Measured from the card's inner edge. Warnings and details both start here, which also narrows
// the width their text has.
constexpr int detailIndent = 62;
// Space above a header's content but inside its rectangle, so the header's background fills it
// too.
constexpr int headerTop = 10;
constexpr int headerPadding = 4;
constexpr int groupSymbol = 20;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString addAllTitle() {
    return localized("Add All to Review");
}

QString revealTitle() {
    return localized("Show in File Manager");
}

QString explorerTitle() {
    return localized("Show in Explorer");
}

QString activityWarning() {
    return localized("Changed recently — quit the app that uses it first.");
}

QString communityWarning() {
    return localized("Based on community reports — review before removing.");
}

// The second line under a candidate's name: where it comes from and what it is.
QString originLine(const CleanupCandidate& candidate) {
    // Only the last step of the category path is used. With the origin "A" and a path ending in
    // "Caches" the line is "A · Caches"; with neither it is empty, and paintCandidate() then
    // centres the name alone.
    QStringList parts;
    const auto& classification = candidate.classification();
    if (classification.origin())
        parts << text(*classification.origin());
    if (!classification.categoryPath().empty())
        parts << text(classification.categoryPath().back());
    return parts.join(" · ");
}

// Measuring and painting both take their evidence from here, so the cap on lines is the same for
// both. A shorter list comes back whole.
std::vector<Evidence> shownEvidence(const CleanupCandidate& candidate) {
    const auto& all = candidate.classification().evidence();
    const auto count = std::min<std::size_t>(all.size(), SuggestionRowDelegate::maximumEvidenceLines);
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Reads the optional date unchecked, so a caller has to test modifiedAt() first.
QString modifiedLine(const CleanupCandidate& candidate) {
    return localized("Last modified %@", {DateFormatting::abbreviated(*candidate.modifiedAt())});
}

// The column that headers and cards share, so their edges line up. height() also uses it to learn
// the width before the row has a place.
QRect content(const QRect& rect) {
    return RowPainting::column(rect, SuggestionRowDelegate::sideInset,
                               SuggestionRowDelegate::maximumContentWidth);
}

// Between 0 and 2. paintCandidate() tests the same two conditions before it draws a warning; a new
// warning has to be added in both places, or the details would no longer start where the buttons
// expect them to.
int warningCount(const CleanupCandidate& candidate) {
    return (candidate.appearsActivelyUsed() ? 1 : 0) + (candidate.classification().isCommunityOnly() ? 1 : 0);
}

} // namespace

// Where the parts of a candidate's card lie, for one row rectangle.
struct SuggestionRowDelegate::CandidateGeometry {
    QRect card;
    QRect checkbox;
    QRect icon;
    QRect text;
    // Empty unless the candidate appears actively used; paintCandidate() then leaves the symbol
    // out.
    QRect activity;
    QRect badge;
    QRect size;
    QRect chevron;
    // The warnings' first line, then the details, both at the indent.
    int below = 0;
    int detailsLeft = 0;
    int detailsWidth = 0;
    // Empty while the row is collapsed, so a closed card has no buttons to hit.
    QRect reveal;
    // Also empty when the candidate has no node ID.
    QRect showInExplorer;
};

// The tallest of the two text lines, the symbol and the button decides. With a headline of 20, a
// caption of 14 and a button of 24, the lines win with 35 and the header is 10 + 8 + 35 = 53 high.
// The button counts even for groups drawn without one, so headers are equally high.
int SuggestionRowDelegate::headerHeight() const {
    const auto& f = RowFonts::shared();
    const int titles = f.headlineHeight + 1 + f.captionHeight;
    return headerTop + 2 * headerPadding +
           std::max({titles, groupSymbol, RowPainting::buttonSize(addAllTitle()).height()});
}

// The caption line counts even for a candidate without an origin, so this height does not depend
// on the candidate and the main lines of all cards match.
int SuggestionRowDelegate::mainLineHeight() const {
    const auto& f = RowFonts::shared();
    return std::max({iconSize, f.nameHeight + 2 + f.captionHeight, RowPainting::indicatorSize().height()});
}

// Adds up the parts in the order paintDetails() draws them, 4 pixels apart. With an explanation of
// 32, a path of 14, a date of 14, a risk text of 28, two evidence lines of 14 and a button of 24,
// that is 32 + 18 + 18 + 32 + 36 + 28 = 164.
int SuggestionRowDelegate::detailsHeight(const CleanupCandidate& candidate, int width) const {
    const auto& f = RowFonts::shared();
    int height = artwork_.wrappedHeight(f.callout, text(candidate.classification().explanation()), width);
    height += 4 + f.monoHeight;
    if (candidate.modifiedAt())
        height += 4 + f.captionHeight;
    height +=
        4 + artwork_.wrappedHeight(f.caption, text(candidate.classification().riskDescription()), width);
    height += static_cast<int>(shownEvidence(candidate).size()) * (4 + f.captionHeight);
    return height + 4 + RowPainting::buttonSize(revealTitle()).height();
}

int SuggestionRowDelegate::height(const SuggestionRow& row, bool expanded, int width) const {
    if (std::holds_alternative<SuggestionRow::Header>(row.value))
        return headerHeight();
    const auto& candidate = *std::get<SuggestionRow::Candidate>(row.value).candidate;
    const auto& f = RowFonts::shared();
    // With a main line of 34, a caption of 14 and one warning, a collapsed card is 24 + 34 + 20 =
    // 78 high, and its row 88 with the gap.
    int height = 2 * cardPadding + mainLineHeight() + warningCount(candidate) * (6 + f.captionHeight);
    if (expanded) {
        // The width geometry() gives the details: the column less both paddings and the indent.
        // Text measured at another width could wrap into a different number of lines than are
        // painted.
        const int inner = content(QRect(0, 0, width, 0)).width() - 2 * cardPadding - detailIndent;
        height += 6 + detailsHeight(candidate, inner);
    }
    return height + rowGap;
}

SuggestionRowDelegate::CandidateGeometry
SuggestionRowDelegate::geometry(const SuggestionRow::Candidate& row, bool expanded, const QRect& rect) const {
    const auto& f = RowFonts::shared();
    const auto area = content(rect);
    CandidateGeometry at;
    // The card stops short of the row's end by the gap, so neighbouring cards do not touch.
    at.card = QRect(area.left(), rect.top(), area.width(), rect.height() - rowGap);
    const auto inner = at.card.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const int line = mainLineHeight();
    // Centres a part on the main line, not on the whole card, so it stays put when the card opens.
    // A 28 pixel icon on a line of 34 starts 3 pixels down.
    const auto centred = [&](int left, QSize size) {
        return QRect(QPoint(left, inner.top() + (line - size.height()) / 2), size);
    };
    at.checkbox = centred(inner.left(), RowPainting::indicatorSize());
    at.icon = centred(at.checkbox.right() + 1 + lineSpacing, {iconSize, iconSize});
    // From here the parts are placed from the right edge inwards, and the text gets what is left
    // between the two sides. right() of a QRect is its last pixel inside, hence the + 1 to reach
    // the edge itself.
    at.chevron = centred(inner.right() + 1 - chevronSize, {chevronSize, chevronSize});
    at.size = QRect(at.chevron.left() - lineSpacing - sizeColumn, inner.top(), sizeColumn, line);
    // Only the badge's size matters here, so any palette will do, and a ratio of 1 gives the size
    // in layout units. paintCandidate() asks for the badge again with the row's own palette and
    // ratio.
    const auto badge = artwork_.badge(row.candidate->safetyLevel(), QApplication::palette(), 1);
    at.badge = centred(at.size.left() - lineSpacing - badge.width(), badge.size());
    int textRight = at.badge.left() - lineSpacing;
    // The symbol takes its room from the text: 16 + 10 = 26 pixels less for the name.
    if (row.candidate->appearsActivelyUsed()) {
        at.activity = centred(textRight - symbolSize, {symbolSize, symbolSize});
        textRight = at.activity.left() - lineSpacing;
    }
    const int textLeft = at.icon.right() + 1 + lineSpacing;
    // In a narrow row the fixed parts can use up the whole width; the text is then 0 wide rather
    // than negative.
    at.text = QRect(textLeft, inner.top(), std::max(0, textRight - textLeft), line);
    at.below = inner.top() + line;
    at.detailsLeft = inner.left() + detailIndent;
    at.detailsWidth = std::max(0, inner.width() - detailIndent);
    if (expanded) {
        // The buttons are the last part of the details, so their top is the end of the details
        // less one button. In the example at detailsHeight() that is 164 - 24 = 140 below the
        // details' start. It is worked out here because a click needs it without any painting.
        const int buttonsTop = at.below + warningCount(*row.candidate) * (6 + f.captionHeight) + 6 +
                               detailsHeight(*row.candidate, at.detailsWidth) -
                               RowPainting::buttonSize(revealTitle()).height();
        at.reveal = QRect(QPoint(at.detailsLeft, buttonsTop), RowPainting::buttonSize(revealTitle()));
        if (row.candidate->nodeID())
            at.showInExplorer = QRect(QPoint(at.reveal.right() + 1 + 8, buttonsTop),
                                      RowPainting::buttonSize(explorerTitle()));
    }
    return at;
}

QRect SuggestionRowDelegate::targetRect(const SuggestionRow& row, bool expanded, const QRect& rect,
                                        Target target) const {
    if (std::holds_alternative<SuggestionRow::Header>(row.value)) {
        const auto& header = std::get<SuggestionRow::Header>(row.value);
        // Only the safe cleanup header has a control, and paintHeader() tests for the same group
        // before drawing it. Any other target on a header, the row included, gives an empty
        // rectangle.
        if (target != Target::addAll || header.group != SuggestionGroup::safeCleanup)
            return {};
        const auto area = content(rect);
        const auto size = RowPainting::buttonSize(addAllTitle());
        // Centred in the part below headerTop: for a header 53 high and a button of 24, 10 + (53 -
        // 10 - 24) / 2 puts it 19 down.
        const int top = rect.top() + headerTop + (rect.height() - headerTop - size.height()) / 2;
        return {QPoint(area.right() + 1 - size.width(), top), size};
    }
    const auto at = geometry(std::get<SuggestionRow::Candidate>(row.value), expanded, rect);
    switch (target) {
    case Target::checkbox:
        // Easier to hit than the box itself: one of 16 pixels answers over 24. The extra 4 stay
        // inside the card's padding of 12 and the gap of 10 before the icon.
        return at.checkbox.adjusted(-4, -4, 4, 4);
    case Target::reveal:
        return at.reveal;
    case Target::showInExplorer:
        return at.showInExplorer;
    case Target::activity:
        return at.activity;
    case Target::row:
        return at.card;
    default:
        return {};
    }
}

// targetRect() has no row rectangle for a header, so its frame is made here: the column widened by
// the padding on both sides, without the empty space on top. A candidate's frame follows its card
// and leaves out the gap.
RowPainting::FocusFrame SuggestionRowDelegate::focusFrame(const QModelIndex& index, const QRect& rect) const {
    const auto* model = static_cast<const SuggestionRowModel*>(index.model());
    const auto& row = model->row(index.row());
    if (std::holds_alternative<SuggestionRow::Header>(row.value)) {
        const auto area = content(rect);
        return {QRect(area.left() - headerPadding, rect.top() + headerTop, area.width() + 2 * headerPadding,
                      rect.height() - headerTop),
                headerPadding};
    }
    return {targetRect(row, model->isExpanded(index.row()), rect, Target::row), Card::cornerRadius};
}

QSize SuggestionRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The cast is unchecked: this delegate must only be given indexes of a SuggestionRowModel.
    const auto* model = static_cast<const SuggestionRowModel*>(index.model());
    // Wrapped details make the height depend on the width, so both come from width_ and the option
    // is not consulted. width_ has to be current before the view asks for sizes.
    return {width_, height(model->row(index.row()), model->isExpanded(index.row()), width_)};
}

void SuggestionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const auto* model = static_cast<const SuggestionRowModel*>(index.model());
    const auto& row = model->row(index.row());
    // The painter is shared with the other rows; pens, fonts and hints set for this one must not
    // carry over.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const auto* header = std::get_if<SuggestionRow::Header>(&row.value))
        paintHeader(*painter, *header, option.rect, option);
    else
        paintCandidate(*painter, std::get<SuggestionRow::Candidate>(row.value),
                       model->isExpanded(index.row()), index.row() == hoveredRow_, option);
    painter->restore();
}

void SuggestionRowDelegate::paintHeader(QPainter& painter, const SuggestionRow::Header& header,
                                        const QRect& rect, const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    // Rows scrolling under a pinned header stay hidden behind it.
    painter.fillRect(rect, Theme::canvasBackground().resolved(option.palette));
    const auto area = content(rect);
    const qreal ratio = RowPainting::pixelRatio(option);
    const int top = rect.top() + headerTop + headerPadding;
    // What is left for the content after headerTop and both paddings: 53 - 10 - 8 = 35.
    const int line = rect.bottom() + 1 - headerPadding - top;
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    const auto textColor = option.palette.color(QPalette::WindowText);
    painter.drawPixmap(area.left(), top + 1,
                       artwork_.symbol(std::string(symbolName(header.group)), groupSymbol, textColor, ratio));
    int right = area.right() + 1;
    if (header.group == SuggestionGroup::safeCleanup) {
        // The header is wrapped into a row so that the button's place comes from the same
        // targetRect() a click is tested against.
        const auto button = targetRect({header}, false, rect, Target::addAll);
        RowPainting::paintButton(painter, button, addAllTitle(), option);
        // The figures end before the button, or at the column's edge in a group without one.
        right = button.left() - lineSpacing;
    }
    const auto figures = itemCountText(header.count) + " · " + DisplayFormat::bytes(header.bytes);
    painter.setFont(f.callout);
    const int figuresWidth = QFontMetrics(f.callout).horizontalAdvance(figures) + 2;
    painter.setPen(secondary);
    painter.drawText(QRect(right - figuresWidth, top, figuresWidth, f.headlineHeight),
                     Qt::AlignRight | Qt::AlignVCenter, figures);
    const int left = area.left() + groupSymbol + 8;
    // The figures keep their full width; the title and subtitle share what remains and are elided
    // to it, down to 0.
    const int width = std::max(0, right - figuresWidth - lineSpacing - left);
    painter.setFont(f.headline);
    painter.setPen(textColor);
    painter.drawText(QRect(left, top, width, f.headlineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.headline).elidedText(text(title(header.group)), Qt::ElideRight, width));
    painter.setFont(f.caption);
    painter.setPen(secondary);
    painter.drawText(QRect(left, top + f.headlineHeight + 1, width, std::min(line, f.captionHeight)),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.caption).elidedText(text(subtitle(header.group)), Qt::ElideRight, width));
}

void SuggestionRowDelegate::paintCandidate(QPainter& painter, const SuggestionRow::Candidate& row,
                                           bool expanded, bool hovered,
                                           const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    const auto& candidate = *row.candidate;
    const auto at = geometry(row, expanded, option.rect);
    const qreal ratio = RowPainting::pixelRatio(option);
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    const auto orange = Theme::warning().resolved(option.palette);
    Card::paint(painter, at.card, option.palette);
    if (hovered) {
        auto accent = option.palette.color(QPalette::Highlight);
        accent.setAlphaF(0.45);
        QPainterPath outline;
        // Moved in by half a pixel, the 1 pixel pen covers whole pixels and stays inside the card.
        outline.addRoundedRect(QRectF(at.card).adjusted(0.5, 0.5, -0.5, -0.5), Card::cornerRadius,
                               Card::cornerRadius);
        painter.setPen(QPen(accent, 1));
        painter.drawPath(outline);
    }

    const bool locked = candidate.safetyLevel() == SafetyLevel::protected_;
    // A protected candidate keeps its checkbox, but it is painted as disabled.
    RowPainting::paintCheckbox(painter, at.checkbox, row.inReview, !locked, option);
    painter.drawPixmap(at.icon.topLeft(),
                       artwork_.categoryIcon(candidate.category(), iconSize, option.palette, ratio));

    const auto origin = originLine(candidate);
    // Name and origin are centred as one block. On a line of 34, a name of 18 with a caption of 14
    // fills it and starts at 0; the name alone starts 8 down.
    const int textHeight = f.nameHeight + (origin.isEmpty() ? 0 : 2 + f.captionHeight);
    const int textTop = at.text.top() + (at.text.height() - textHeight) / 2;
    painter.setFont(f.name);
    painter.setPen(option.palette.color(QPalette::WindowText));
    painter.drawText(
        QRect(at.text.left(), textTop, at.text.width(), f.nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f.name).elidedText(text(candidate.name()), Qt::ElideRight, at.text.width()));
    if (!origin.isEmpty()) {
        painter.setFont(f.caption);
        painter.setPen(secondary);
        painter.drawText(QRect(at.text.left(), textTop + f.nameHeight + 2, at.text.width(), f.captionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(f.caption).elidedText(origin, Qt::ElideRight, at.text.width()));
    }
    if (!at.activity.isEmpty())
        painter.drawPixmap(at.activity.topLeft(),
                           artwork_.symbol("waveform.path.ecg", symbolSize, orange, ratio));
    painter.drawPixmap(at.badge.topLeft(), artwork_.badge(candidate.safetyLevel(), option.palette, ratio));
    painter.setFont(f.body);
    painter.setPen(option.palette.color(QPalette::WindowText));
    painter.drawText(at.size, Qt::AlignRight | Qt::AlignVCenter,
                     DisplayFormat::bytes(candidate.allocatedBytes()));
    const auto chevronColor =
        (hovered ? Theme::secondaryLabel() : Theme::tertiaryLabel()).resolved(option.palette);
    painter.save();
    // With the origin at the chevron's centre, a quarter turn makes the same symbol point down
    // without moving it. The restore below undoes both for the rest of the card.
    painter.translate(QRectF(at.chevron).center());
    if (expanded)
        painter.rotate(90);
    painter.drawPixmap(QPointF(-chevronSize / 2.0, -chevronSize / 2.0),
                       artwork_.symbol("chevron.right", chevronSize, chevronColor, ratio));
    painter.restore();

    int y = at.below;
    // Moves y on by 6 plus the caption height, the same step that height() and geometry() multiply
    // by warningCount().
    const auto warning = [&](const char* symbolName, const QString& line) {
        y += 6;
        painter.drawPixmap(at.detailsLeft, y + (f.captionHeight - smallSymbol) / 2,
                           artwork_.symbol(symbolName, smallSymbol, orange, ratio));
        painter.setFont(f.caption);
        painter.setPen(orange);
        const int width = std::max(0, at.detailsWidth - smallSymbol - 6);
        painter.drawText(QRect(at.detailsLeft + smallSymbol + 6, y, width, f.captionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(f.caption).elidedText(line, Qt::ElideRight, width));
        y += f.captionHeight;
    };
    if (candidate.appearsActivelyUsed())
        warning("waveform.path.ecg", activityWarning());
    if (candidate.classification().isCommunityOnly())
        warning("person.2", communityWarning());
    if (expanded) {
        auto details = at;
        // In the geometry, below is the first warning's line; the copy moves it past the warnings
        // that were drawn. The 6 is the one counted in height() and geometry().
        details.below = y + 6;
        paintDetails(painter, candidate, details, option);
    }
}

void SuggestionRowDelegate::paintDetails(QPainter& painter, const CleanupCandidate& candidate,
                                         const CandidateGeometry& at,
                                         const QStyleOptionViewItem& option) const {
    const auto& f = RowFonts::shared();
    const qreal ratio = RowPainting::pixelRatio(option);
    const auto secondary = Theme::secondaryLabel().resolved(option.palette);
    const auto textColor = option.palette.color(QPalette::WindowText);
    const int left = at.detailsLeft;
    const int width = at.detailsWidth;
    int y = at.below;
    // Draws one wrapped text and moves y past it, using the same wrappedHeight() that
    // detailsHeight() measures with.
    const auto wrapped = [&](const QFont& font, const QColor& color, const QString& line) {
        const int height = artwork_.wrappedHeight(font, line, width);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRect(left, y, width, height), Qt::TextWordWrap, line);
        y += height + 4;
    };
    wrapped(f.callout, secondary, text(candidate.classification().explanation()));
    painter.setFont(f.mono);
    painter.setPen(secondary);
    // Elided in the middle, so that a long location keeps both its start and its last part.
    painter.drawText(QRect(left, y, width, f.monoHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.mono).elidedText(text(candidate.url()), Qt::ElideMiddle, width));
    y += f.monoHeight + 4;
    if (candidate.modifiedAt())
        wrapped(f.caption, textColor, modifiedLine(candidate));
    wrapped(f.caption, textColor, text(candidate.classification().riskDescription()));
    for (const auto& evidence : shownEvidence(candidate)) {
        painter.drawPixmap(
            left, y + (f.captionHeight - smallSymbol) / 2,
            artwork_.symbol(std::string(symbolName(evidence.kind)), smallSymbol, secondary, ratio));
        painter.setFont(f.caption);
        painter.setPen(textColor);
        // The symbol and its gap of 6 come off the line, and a very narrow card leaves 0 rather
        // than a negative width.
        const int lineWidth = std::max(0, width - smallSymbol - 6);
        painter.drawText(
            QRect(left + smallSymbol + 6, y, lineWidth, f.captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(f.caption).elidedText(text(evidence.summary), Qt::ElideRight, lineWidth));
        y += f.captionHeight + 4;
    }
    // Drawn where geometry() put it, not at y, so that the button and its click area are one. For
    // this reason detailsHeight() has to count whatever is drawn above.
    RowPainting::paintButton(painter, at.reveal, revealTitle(), option);
    if (!at.showInExplorer.isEmpty())
        RowPainting::paintButton(painter, at.showInExplorer, explorerTitle(), option);
}

} // namespace sorvik
