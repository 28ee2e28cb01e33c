#include "Sorvik/Components/SafetyBadge.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int verticalPadding = 3;
constexpr int compactPadding = 5;
constexpr int regularPadding = 8;
constexpr int symbolSpacing = 4;
constexpr double backgroundOpacity = 0.13;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

SafetyBadge::SafetyBadge(SafetyLevel level, bool compact, QWidget* parent)
    : QWidget(parent), level_(level), compact_(compact) {
    setObjectName("safetyBadge");
    setFont(textFont(TextStyle::caption, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

void SafetyBadge::setLevel(SafetyLevel level) {
    if (level == level_)
        return;
    level_ = level;
    describe();
    updateGeometry();
    update();
}

void SafetyBadge::describe() {
    setAccessibleName(qt(title(level_)));
    setAccessibleDescription(qt(summary(level_)));
    setToolTip(qt(summary(level_)));
}

int SafetyBadge::symbolSize() const {
    return fontMetrics().height();
}

QSize SafetyBadge::sizeHint() const {
    const int padding = compact_ ? compactPadding : regularPadding;
    int width = 2 * padding + symbolSize();
    if (!compact_)
        width += symbolSpacing + fontMetrics().horizontalAdvance(qt(title(level_)));
    return {width, 2 * verticalPadding + symbolSize()};
}

void SafetyBadge::paintEvent(QPaintEvent*) {
    const QColor color = Theme::safetyColor(level_).resolved(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF capsule = QRectF(QPointF(0, 0), QSizeF(sizeHint()));
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor fill = color;
    fill.setAlphaF(static_cast<float>(backgroundOpacity * color.alphaF()));
    painter.fillPath(shape, fill);

    int x = compact_ ? compactPadding : regularPadding;
    painter.drawPixmap(x, verticalPadding,
                       SystemSymbol::pixmap(symbolName(level_), symbolSize(), color, devicePixelRatioF()));
    if (compact_)
        return;
    x += symbolSize() + symbolSpacing;
    painter.setPen(color);
    painter.drawText(QRect(x, verticalPadding, width() - x, symbolSize()), Qt::AlignLeft | Qt::AlignVCenter,
                     qt(title(level_)));
}

} // namespace sorvik
