/*
 * Answers requests for symbols and wrapped heights from hashes keyed by what the result depends
 * on, computing and storing an entry on a miss. Badges and category icons go straight to the
 * ComponentPixmaps member. Neither hash is ever trimmed, so both grow with the number of distinct
 * requests.
 */
#include "Sorvik/Components/RowArtwork.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"

#include <QFontMetrics>
#include <algorithm>

namespace sorvik {

QPixmap RowArtwork::symbol(const std::string& name, int size, const QColor& color, qreal ratio) const {
    // An argument left out of the key would return a pixmap made for another size, colour or
    // ratio.
    const auto key =
        QString("s|%1|%2|%3|%4").arg(QString::fromStdString(name)).arg(size).arg(color.rgba()).arg(ratio);
    if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd())
        return *found;
    auto pixmap = SystemSymbol::pixmap(name, size, color, ratio);
    pixmaps_.insert(key, pixmap);
    return pixmap;
}

QPixmap RowArtwork::badge(SafetyLevel level, const QPalette& palette, qreal ratio) const {
    return components_.badge(level, false, palette, ratio);
}

QPixmap RowArtwork::categoryIcon(FileCategory category, int size, const QPalette& palette,
                                 qreal ratio) const {
    return components_.categoryIcon(category, size, palette, ratio);
}

int RowArtwork::wrappedHeight(const QFont& font, const QString& text, int width) const {
    const auto key = QString::number(width) + '|' + font.key() + '|' + text;
    if (const auto found = wrapped_.constFind(key); found != wrapped_.constEnd())
        return *found;
    // The rectangle is tall enough not to limit the text, and a width of 0 or less is measured as
    // 1.
    const int height = QFontMetrics(font)
                           .boundingRect(QRect(0, 0, std::max(width, 1), 100'000), Qt::TextWordWrap, text)
                           .height();
    wrapped_.insert(key, height);
    return height;
}

} // namespace sorvik
