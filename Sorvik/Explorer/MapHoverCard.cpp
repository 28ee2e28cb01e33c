/*
 * Builds one card and refills it for each tile shown. The constructor lays the icon, a column of
 * name over caption, the size and the badge in a row, and starts them with placeholder values.
 * showTile then overwrites all five from the tile and its optional note, resizes the card and
 * shows it. paintEvent draws the rounded background and border from the widget's current size and
 * palette.
 */
#include "Sorvik/Explorer/MapHoverCard.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 8;
constexpr int spacing = 10;

QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MapHoverCard::MapHoverCard(QWidget* parent)
    : QWidget(parent), icon_(FileCategory::unknown, iconSize), name_({}, TextStyle::callout),
      caption_({}, TextStyle::caption, Theme::secondaryLabel()), size_({}, TextStyle::callout),
      badge_(SafetyLevel::unknown) {
    setObjectName("mapHoverCard");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    name_.setFont(textFont(TextStyle::callout, QFont::DemiBold));
    text_.setSpacing(1);
    text_.setContentsMargins(0, 0, 0, 0);
    text_.addWidget(&name_);
    text_.addWidget(&caption_);
    row_.setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row_.setSpacing(spacing);
    row_.addWidget(&icon_, 0, Qt::AlignVCenter);
    row_.addLayout(&text_);
    row_.addWidget(&size_, 0, Qt::AlignVCenter);
    row_.addWidget(&badge_, 0, Qt::AlignVCenter);
    // This makes the card the Qt parent of the labels, icon and badge; being members, they are
    // destroyed before QWidget deletes the children it still has.
    setLayout(&row_);
    auto shadow = std::make_unique<QGraphicsDropShadowEffect>();
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow.release()); // the widget owns its effect
}

void MapHoverCard::showTile(const MapTile& tile, const std::optional<ScanStateNote>& note) {
    icon_.setCategory(tile.displayCategory);
    name_.setText(fromBytes(tile.name));
    caption_.setText(note ? note->line() : caption(tile));
    const auto size = DisplayFormat::bytes(tile.size);
    size_.setText(note ? DisplayFormat::lowerBound(size) : size);
    badge_.setLevel(tile.safety);
    // Fits the card to the new texts, since a longer name or caption changes the rectangle that
    // paintEvent fills.
    adjustSize();
    QWidget::show();
}

QString MapHoverCard::caption(const MapTile& tile) {
    const auto count = itemCountText(tile.itemCount);
    const auto category = QString::fromStdString(displayName(tile.displayCategory));
    const auto separator = QStringLiteral(" \u00B7 ");
    if (tile.displayCategory == tile.category)
        return category + separator + count;
    return localized("Mostly %@", {category.toStdString()}) + separator + count;
}

void MapHoverCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The border, 1 wide, is centred on the path, so half a unit is taken off each side: a card
    // 200 wide has its path from 0.5 to 199.5 and its stroke from 0 to 200.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, Theme::material().resolved(palette()));
    painter.strokePath(shape, QPen(Theme::cardBorder().resolved(palette()), 1));
}

} // namespace sorvik
