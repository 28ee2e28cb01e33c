#include "Sorvik/Components/Card.hpp"

#include "Sorvik/Components/Theme.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <cmath>

namespace sorvik {

Card::Card(QBoxLayout::Direction direction, int padding, int spacing, QWidget* parent)
    : QWidget(parent), content_(direction) {
    content_.setContentsMargins(padding, padding, padding, padding);
    content_.setSpacing(spacing);
    setLayout(&content_);
}

namespace {

constexpr int corner = static_cast<int>(Card::cornerRadius);

void drawShape(QPainter& painter, const QRect& rect, const QColor& background, const QColor& border) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point outline lies inside the edge: its centre line is half a point in.
    const QRectF outline = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, Card::cornerRadius, Card::cornerRadius);
    painter.fillPath(shape, background);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
    painter.restore();
}

// The smallest card, whose corners are a card's corners and whose middle row and column are its
// edges: drawn once per look and stretched over each card, for lists paint many cards a frame
// and an antialiased outline costs far more than copying its pixels.
QPixmap slices(const QColor& background, const QColor& border, qreal ratio) {
    const auto key =
        QStringLiteral("sorvik.card.%1.%2.%3").arg(background.rgba()).arg(border.rgba()).arg(ratio);
    QPixmap found;
    if (QPixmapCache::find(key, &found))
        return found;
    const int side = 2 * corner + 1;
    QPixmap made(QSize(side, side) * ratio);
    made.setDevicePixelRatio(ratio);
    made.fill(Qt::transparent);
    QPainter painter(&made);
    drawShape(painter, QRect(0, 0, side, side), background, border);
    painter.end();
    QPixmapCache::insert(key, made);
    return made;
}

} // namespace

void Card::paint(QPainter& painter, const QRect& rect, const QPalette& palette) {
    const auto background = Theme::cardBackground().resolved(palette);
    const auto border = Theme::cardBorder().resolved(palette);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // A fractional ratio puts the pieces' seams between device pixels.
    if (rect.width() <= 2 * corner || rect.height() <= 2 * corner || ratio != std::round(ratio)) {
        drawShape(painter, rect, background, border);
        return;
    }
    const auto pixmap = slices(background, border, ratio);
    const int device = static_cast<int>(ratio);
    // The pieces are copied pixel for pixel. A widget's painter filters scaled pixmaps, which sent
    // every stretched piece through a filtered transform for the same pixels: most of a list's redraw.
    const auto hints = painter.renderHints();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    // Each piece: its place on the card, then its place in the pixmap, in the pixmap's own pixels.
    const int columns[] = {rect.left(), rect.left() + corner, rect.right() + 1 - corner, rect.right() + 1};
    const int rows[] = {rect.top(), rect.top() + corner, rect.bottom() + 1 - corner, rect.bottom() + 1};
    const int sources[] = {0, corner * device, (corner + 1) * device, (2 * corner + 1) * device};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawPixmap(
                QRect(QPoint(columns[column], rows[row]), QPoint(columns[column + 1] - 1, rows[row + 1] - 1)),
                pixmap,
                QRect(QPoint(sources[column], sources[row]),
                      QPoint(sources[column + 1] - 1, sources[row + 1] - 1)));
    painter.setRenderHints(hints);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), palette());
}

} // namespace sorvik
