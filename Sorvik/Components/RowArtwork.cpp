#include "Sorvik/Components/RowArtwork.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/ThemeColor.hpp"

#include <QFontMetrics>
#include <algorithm>

namespace sorvik {

namespace {

QPixmap rendered(QWidget& widget, QSize size, const QPalette& palette, qreal ratio) {
    widget.setPalette(palette);
    widget.resize(size);
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    widget.render(&pixmap, {}, {}, QWidget::DrawChildren);
    return pixmap;
}

} // namespace

RowArtwork::RowArtwork() : badge_(SafetyLevel::safe) {}

QPixmap RowArtwork::symbol(const std::string& name, int size, const QColor& color, qreal ratio) const {
    const auto key =
        QString("s|%1|%2|%3|%4").arg(QString::fromStdString(name)).arg(size).arg(color.rgba()).arg(ratio);
    if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd())
        return *found;
    auto pixmap = SystemSymbol::pixmap(name, size, color, ratio);
    pixmaps_.insert(key, pixmap);
    return pixmap;
}

QPixmap RowArtwork::badge(SafetyLevel level, const QPalette& palette, qreal ratio) const {
    const auto key = QString("b|%1|%2|%3")
                         .arg(static_cast<int>(level))
                         .arg(static_cast<int>(appearanceOf(palette)))
                         .arg(ratio);
    if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd())
        return *found;
    badge_.setLevel(level);
    auto pixmap = rendered(badge_, badge_.sizeHint(), palette, ratio);
    pixmaps_.insert(key, pixmap);
    return pixmap;
}

QPixmap RowArtwork::categoryIcon(FileCategory category, int size, const QPalette& palette,
                                 qreal ratio) const {
    const auto key = QString("c|%1|%2|%3|%4")
                         .arg(static_cast<int>(category))
                         .arg(size)
                         .arg(static_cast<int>(appearanceOf(palette)))
                         .arg(ratio);
    if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd())
        return *found;
    CategoryIcon icon(category, size);
    auto pixmap = rendered(icon, {size, size}, palette, ratio);
    pixmaps_.insert(key, pixmap);
    return pixmap;
}

int RowArtwork::wrappedHeight(const QFont& font, const QString& text, int width) const {
    const auto key = QString::number(width) + '|' + font.key() + '|' + text;
    if (const auto found = wrapped_.constFind(key); found != wrapped_.constEnd())
        return *found;
    const int height = QFontMetrics(font)
                           .boundingRect(QRect(0, 0, std::max(width, 1), 100'000), Qt::TextWordWrap, text)
                           .height();
    wrapped_.insert(key, height);
    return height;
}

} // namespace sorvik
