// What the painted lists share: symbols, safety badges and category icons drawn once into pixmaps
// per colour and pixel ratio, and the height of wrapped sentences per width, so that a list of
// thousands of rows repaints what a screenful needs and measures each sentence once. Main thread.
#pragma once

#include "Sorvik/Components/ComponentPixmaps.hpp"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <string>

namespace sorvik {

class RowArtwork {
public:
    QPixmap symbol(const std::string& name, int size, const QColor& color, qreal ratio) const;
    // The badge at its natural size, not compact.
    QPixmap badge(SafetyLevel level, const QPalette& palette, qreal ratio) const;
    QPixmap categoryIcon(FileCategory category, int size, const QPalette& palette, qreal ratio) const;
    // The height of the text wrapped at word boundaries within the width.
    int wrappedHeight(const QFont& font, const QString& text, int width) const;

private:
    mutable QHash<QString, int> wrapped_;
    mutable QHash<QString, QPixmap> pixmaps_;
    mutable ComponentPixmaps components_;
};

} // namespace sorvik
