// Safety badges and category icons drawn once into pixmaps and kept, for item views that paint
// them in every visible row: a widget per row would cost more than the rest of the row. Each
// pixmap is drawn by a widget made for it once.
#pragma once

#include "Sorvik/Components/CategoryIcon.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"

#include <QPalette>
#include <QPixmap>
#include <map>
#include <optional>
#include <tuple>

namespace sorvik {

class ComponentPixmaps {
public:
    // The badge at its natural size, in the palette's appearance, over the backdrop when given, its
    // title cut to the first word when shortened.
    const QPixmap& badge(SafetyLevel level, bool compact, const QPalette& palette, qreal ratio,
                         std::optional<QColor> backdrop = std::nullopt, bool shortened = false);
    // The icon `size` points square, in the palette's appearance.
    const QPixmap& categoryIcon(FileCategory category, int size, const QPalette& palette, qreal ratio);

private:
    using Key = std::tuple<int, int, int, qreal>;
    static QPixmap render(QWidget& widget, QSize size, const QPalette& palette, qreal ratio);

    // A badge's key adds its backdrop, 0 (transparent) for none, and whether it is shortened.
    std::map<std::tuple<int, int, int, qreal, QRgb, bool>, QPixmap> badges_;
    std::map<Key, QPixmap> icons_;
};

} // namespace sorvik
