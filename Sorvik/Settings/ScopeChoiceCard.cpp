/*
 * Draws a checkable card from three inputs: the checked state, the volume's figures and the
 * palette. setSelected and a palette change go through refreshLook, which recolours the child
 * symbols and the badge, while setVolume reduces a volume to usedShare_, which paintEvent turns
 * into the bar. The card paints its own background, outline and bar beneath its child widgets;
 * usageBar_ is an empty widget that merely reserves the bar's place in the column.
 */
#include "Sorvik/Settings/ScopeChoiceCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace sorvik {

namespace {

constexpr int padding = 16;

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

ScopeChoiceCard::ScopeChoiceCard(std::string symbolName, const QString& title, std::optional<QString> badge,
                                 const QString& text, QWidget* parent)
    : QAbstractButton(parent), mark_("circle", 16), symbol_(std::move(symbolName), 18), title_(title),
      text_(text, TextStyle::callout, Theme::secondaryLabel()),
      usageText_(QString(), TextStyle::caption, Theme::secondaryLabel()) {
    setCheckable(true);
    // Only a click selects; a second click on the selected card keeps it selected.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A button keeps its hinted height; cards side by side take the taller one's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // paintEvent does not draw the button's own text; title_ shows the title on the card.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(text);

    title_.setFont(textFont(TextStyle::headline));
    title_.setTextFormat(Qt::PlainText);
    header_.setSpacing(8);
    header_.addWidget(&mark_);
    header_.addWidget(&symbol_);
    header_.addWidget(&title_);
    if (badge) {
        badge_.emplace(*badge);
        badge_->setTextFormat(Qt::PlainText);
        badge_->setFont(textFont(TextStyle::caption, QFont::DemiBold));
        badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        header_.addWidget(&*badge_);
    }
    header_.addStretch(1);

    text_.setWordWrap(true);
    // An empty widget has no size of its own to offer the layout, so the fixed height is what
    // keeps room for the painted bar.
    usageBar_.setFixedHeight(barHeight);
    usageBar_.hide();
    usageText_.hide();
    column_.setContentsMargins(padding, padding, padding, padding);
    column_.setSpacing(8);
    column_.addLayout(&header_);
    column_.addWidget(&text_);
    column_.addSpacing(2);
    column_.addWidget(&usageBar_);
    column_.addWidget(&usageText_);
    // Takes the surplus height when a neighbour makes the card taller than its content, so the
    // content stays at the top.
    column_.addStretch(1);
    // The layout makes the card the parent of widgets that are also its members. Members are
    // destroyed before the QWidget base, and each leaves its parent then, so the base does not
    // delete them a second time.
    setLayout(&column_);
    refreshLook();
}

void ScopeChoiceCard::setSelected(bool selected) {
    // Must come before refreshLook, which reads isChecked() to choose the mark's symbol and
    // colour.
    setChecked(selected);
    refreshLook();
}

void ScopeChoiceCard::setVolume(const std::optional<VolumeInfo>& volume) {
    const auto total = volume ? volume->totalCapacity : std::nullopt;
    const auto used = volume ? volume->usedCapacity() : std::nullopt;
    // No volume, an unknown figure and a total of zero all end the same way, without a usage line;
    // the zero test also protects the division below.
    if (total && *total > 0 && used) {
        // 30 used of 120 gives 0.25; 120 used of 100 would give 1.2 and is held at 1.0, so the bar
        // cannot outgrow its track. The text still shows the figures as they came.
        usedShare_ = std::min(static_cast<double>(*used) / static_cast<double>(*total), 1.0);
        usageText_.setText(localized("%@ used of %@", {DisplayFormat::bytes(*used).toStdString(),
                                                       DisplayFormat::bytes(*total).toStdString()}));
    } else {
        usedShare_.reset();
    }
    usageBar_.setVisible(usedShare_.has_value());
    usageText_.setVisible(usedShare_.has_value());
    // Built from text_ anew each time, so repeated calls replace the usage line instead of adding
    // another.
    setAccessibleDescription(usedShare_ ? text_.text() + "\n" + usageText_.text() : text_.text());
    // Showing or hiding the usage line changes the height the card needs, so the parent layout has
    // to ask again.
    updateGeometry();
    update();
}

QSize ScopeChoiceCard::sizeHint() const {
    return column_.sizeHint();
}

// The description wraps, so a narrower card needs more height; the column works it out for the
// given width.
int ScopeChoiceCard::heightForWidth(int width) const {
    return column_.heightForWidth(width);
}

void ScopeChoiceCard::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshLook();
}

void ScopeChoiceCard::refreshLook() {
    const auto tint = accent(palette());
    const ThemeColor accentColor{tint, tint};
    mark_.setSymbolName(isChecked() ? "largecircle.fill.circle" : "circle");
    mark_.setColor(isChecked() ? std::optional(accentColor) : std::optional(Theme::tertiaryLabel()));
    symbol_.setColor(accentColor);
    // The colours are written into the style sheet as text and do not follow the palette, hence
    // the rebuild on each refresh. HexArgb keeps the alpha, which the default name format drops,
    // leaving a solid background.
    if (badge_)
        badge_->setStyleSheet(
            QString("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 6px; }")
                .arg(tint.name(QColor::HexArgb), withAlpha(tint, 0.12).name(QColor::HexArgb)));
    update();
}

void ScopeChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto tint = accent(palette());
    const bool selected = isChecked();
    // The outline lies inside the edge.
    const qreal line = selected ? 2 : 1;
    // A pen is centred on its path, so the path is inset by half the line: with a line of 2, a
    // card 300 wide is outlined from 1 to 299 and no part of the stroke is cut off.
    const auto shape =
        rounded(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), cornerRadius);
    painter.fillPath(shape, selected ? withAlpha(tint, 0.08) : Theme::cardBackground().resolved(palette()));
    painter.setPen(QPen(selected ? tint : Theme::cardBorder().resolved(palette()), line));
    painter.drawPath(shape);
    if (hasFocus()) {
        painter.setPen(QPen(withAlpha(tint, 0.5), 1, Qt::DashLine));
        // Inset by 4 with a radius smaller by 4 (14 becomes 10), so the focus line runs parallel
        // to the card's corners.
        painter.drawPath(rounded(QRectF(rect()).adjusted(4, 4, -4, -4), cornerRadius - 4));
    }

    // The bar is drawn where the layout put usageBar_; as that is a direct child, its geometry is
    // already in the card's coordinates.
    if (!usedShare_)
        return;
    // The usage bar: a track, and over it the used share in the accent's gradient.
    const QRectF track = usageBar_.geometry();
    const qreal radius = track.height() / 2;
    painter.fillPath(rounded(track, radius), Theme::tertiaryLabel().resolved(palette()));
    const qreal usedWidth = track.width() * *usedShare_;
    if (usedWidth <= 0)
        return;
    // Spans the whole track, not the used part, so a half-full bar ends in the colour midway and
    // only a full one reaches the plain accent.
    QLinearGradient gradient(track.topLeft(), track.topRight());
    gradient.setColorAt(0, tint.lighter(125));
    gradient.setColorAt(1, tint);
    // The radius stays within half the used width: on a track 6 high it is 3, but a used width of
    // 4 gets 2.
    painter.fillPath(rounded(QRectF(track.left(), track.top(), usedWidth, track.height()),
                             std::min(radius, usedWidth / 2)),
                     gradient);
}

} // namespace sorvik
