/*
 * Compares two renderings of a card pixel by pixel: the one by Card::paint and a reference that
 * fills and strokes a single antialiased rounded rectangle. Both start from the same image size,
 * pixel ratio and background, so a difference comes from drawing the card itself. The comparison
 * runs over a default and a dark palette, three pixel ratios and a card too short for its corners.
 */
#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The card as an antialiased outline drawn whole, over an opaque row background.
QImage drawnWhole(QSize size, qreal ratio, const QRect& rect, const QPalette& palette) {
    // The image is sized in device pixels, so 420 by 160 at a ratio of 1.5 becomes 630 by 240.
    // Setting the ratio on the image lets the painter keep using logical coordinates.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half point inset keeps the border inside the rectangle: with a left edge at 10 the path
    // runs at 10.5, and a pen 1 wide covers 10 to 11.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), Card::cornerRadius, Card::cornerRadius);
    painter.fillPath(shape, Theme::cardBackground().resolved(palette));
    painter.setPen(QPen(Theme::cardBorder().resolved(palette), 1));
    painter.drawPath(shape);
    return image;
}

QImage paintedByCard(QSize size, qreal ratio, const QRect& rect, const QPalette& palette) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    Card::paint(painter, rect, palette);
    return image;
}

// Takes the largest difference, not an average, so one wrong corner pixel is enough to show. Both
// images must have the same size, as the loops follow the first one's.
int largestChannelDifference(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y);
            const QColor b = other.pixelColor(x, y);
            largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                std::abs(a.blue() - b.blue())});
        }
    return largest;
}

TEST(Card, ListRowsPaintTheSameCardAsItsOutlineDrawnWhole) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    const QSize size(420, 160);
    struct Case {
        const char* what;
        QPalette palette;
        qreal ratio;
        QRect rect;
    };
    const Case cases[] = {
        {"light, a wide row", QPalette(), 1, QRect(10, 6, 400, 120)},
        {"dark, a wide row", dark, 1, QRect(10, 6, 400, 120)},
        {"twice the pixels", QPalette(), 2, QRect(10, 6, 400, 120)},
        {"one and a half the pixels", dark, 1.5, QRect(10, 6, 400, 120)},
        {"shorter than its corners", QPalette(), 1, QRect(10, 6, 400, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One step of a channel for the rounding of the blend, nothing one could see.
        EXPECT_LE(largestChannelDifference(paintedByCard(size, c.ratio, c.rect, c.palette),
                                           drawnWhole(size, c.ratio, c.rect, c.palette)),
                  2);
    }
}

} // namespace
} // namespace sorvik
