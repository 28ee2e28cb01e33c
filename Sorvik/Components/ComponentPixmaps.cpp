/*
 * Each lookup builds a key from what changes the picture, and only a miss makes a temporary
 * widget, draws it and stores the result. The returned references stay good as the maps grow,
 * since a map never moves its entries and nothing here erases them.
 */
#include "Sorvik/Components/ComponentPixmaps.hpp"

#include "Sorvik/Components/ThemeColor.hpp"

namespace sorvik {

QPixmap ComponentPixmaps::render(QWidget& widget, QSize size, const QPalette& palette, qreal ratio) {
    widget.setPalette(palette);
    widget.resize(size);
    // Size is in points and the pixmap in pixels: 20 points at ratio 2 give 40 pixels. Setting the
    // ratio before drawing lets the widget still paint in points.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // Leaving out the window background flag keeps the pixels around the shape transparent.
    widget.render(&pixmap, {}, {}, QWidget::DrawChildren);
    return pixmap;
}

const QPixmap& ComponentPixmaps::badge(SafetyLevel level, bool compact, const QPalette& palette, qreal ratio,
                                       std::optional<QColor> backdrop, bool shortened) {
    const std::tuple key{static_cast<int>(level),
                         static_cast<int>(compact),
                         static_cast<int>(appearanceOf(palette)),
                         ratio,
                         backdrop ? backdrop->rgba() : QRgb(0),
                         shortened};
    if (const auto found = badges_.find(key); found != badges_.end())
        return found->second;
    SafetyBadge widget(level, compact);
    widget.setBackdrop(backdrop);
    widget.setShortened(shortened);
    return badges_.emplace(key, render(widget, widget.sizeHint(), palette, ratio)).first->second;
}

const QPixmap& ComponentPixmaps::categoryIcon(FileCategory category, int size, const QPalette& palette,
                                              qreal ratio) {
    const Key key{static_cast<int>(category), size, static_cast<int>(appearanceOf(palette)), ratio};
    if (const auto found = icons_.find(key); found != icons_.end())
        return found->second;
    CategoryIcon widget(category, size);
    return icons_.emplace(key, render(widget, {size, size}, palette, ratio)).first->second;
}

} // namespace sorvik
