#include "Sorvik/Components/CategoryIcon.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr double cornerShare = 0.28;
// A symbol drawn at 0.46 of the tile as a font fills about half the tile.
constexpr double symbolShare = 0.5;

} // namespace

CategoryIcon::CategoryIcon(FileCategory category, int size, QWidget* parent)
    : QWidget(parent), category_(category), size_(size) {
    setObjectName("categoryIcon");
    setFixedSize(size_, size_);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CategoryIcon::setCategory(FileCategory category) {
    if (category == category_)
        return;
    category_ = category;
    update();
}

void CategoryIcon::paintEvent(QPaintEvent*) {
    const QColor color = Theme::categoryColor(category_).resolved(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The colour as a gentle gradient: a little lighter at the top.
    QLinearGradient gradient(0, 0, 0, size_);
    gradient.setColorAt(0, color.lighter(112));
    gradient.setColorAt(1, color);
    QPainterPath tile;
    const double radius = cornerShare * size_;
    tile.addRoundedRect(QRectF(0, 0, size_, size_), radius, radius);
    painter.fillPath(tile, gradient);

    const int symbol = static_cast<int>(symbolShare * size_ + 0.5);
    const int offset = (size_ - symbol) / 2;
    painter.drawPixmap(offset, offset,
                       SystemSymbol::pixmap(symbolName(category_), symbol, Qt::white, devicePixelRatioF()));
}

} // namespace sorvik
