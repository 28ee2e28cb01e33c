#include "Sorvik/Components/RowPainting.hpp"

#include "Sorvik/Components/RowFonts.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace sorvik::RowPainting {

QRect column(const QRect& rect, int sideInset, int maximumWidth) {
    const int width = std::clamp(rect.width() - 2 * sideInset, 120, maximumWidth);
    return {rect.left() + sideInset, rect.top(), width, rect.height()};
}

qreal pixelRatio(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->devicePixelRatioF() : 1;
}

QSize indicatorSize() {
    const auto* style = QApplication::style();
    return {style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight)};
}

QSize buttonSize(const QString& title) {
    QStyleOptionButton option;
    option.text = title;
    option.fontMetrics = QFontMetrics(RowFonts::shared().button);
    return QApplication::style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                                   option.fontMetrics.size(Qt::TextShowMnemonic, title));
}

void paintButton(QPainter& painter, const QRect& rect, const QString& title,
                 const QStyleOptionViewItem& option) {
    QStyleOptionButton push;
    push.rect = rect;
    push.text = title;
    push.state = QStyle::State_Enabled | QStyle::State_Raised;
    push.palette = option.palette;
    push.fontMetrics = QFontMetrics(RowFonts::shared().button);
    painter.save();
    painter.setFont(RowFonts::shared().button);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &push, &painter, option.widget);
    painter.restore();
}

void paintCheckbox(QPainter& painter, const QRect& rect, bool checked, bool enabled,
                   const QStyleOptionViewItem& option) {
    QStyleOptionButton box;
    box.rect = rect;
    box.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                (checked ? QStyle::State_On : QStyle::State_Off);
    box.palette = option.palette;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
}

void paintFocus(QPainter& painter, const QRect& around, const QStyleOptionViewItem& option) {
    QStyleOptionFocusRect focus;
    focus.rect = around.adjusted(-2, -2, 2, 2);
    focus.palette = option.palette;
    focus.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, option.widget);
}

} // namespace sorvik::RowPainting
