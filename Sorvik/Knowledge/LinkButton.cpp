/*
 * Draws a wrapping title itself instead of relying on a stock button. textBounds() is the single
 * measurement behind the height, the size hint and the focus frame, and paintEvent() draws with
 * the same flags, so measured and drawn lines break alike. The pointer events only flip hovered_
 * and ask for a repaint, in which the underline is chosen.
 */
#include "Sorvik/Knowledge/LinkButton.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace sorvik {

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Stands for no limit: as a height it leaves room for every line, as a width it keeps the title on
// one line.
constexpr int unbounded = 100000;

} // namespace

LinkButton::LinkButton(const QString& title, const QFont& font, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key; a click presses the button without moving the focus to it.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect LinkButton::textBounds(int width) const {
    // A width of zero or less counts as 1, so the rectangle measured in is never empty.
    return fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), unbounded), textFlags, text());
}

int LinkButton::heightForWidth(int width) const {
    return textBounds(width).height();
}

QSize LinkButton::sizeHint() const {
    // One line as long as the title, when there is room for it.
    return textBounds(unbounded).size();
}

QSize LinkButton::minimumSizeHint() const {
    // Far narrower than a usual title, so a layout may squeeze the button and let the title wrap
    // rather than widen the window.
    return {fontMetrics().averageCharWidth() * 8, fontMetrics().height()};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont drawn = font();
    drawn.setUnderline(hovered_ && isEnabled());
    painter.setFont(drawn);
    painter.setPen(isEnabled() ? KnowledgeStyle::blue().resolved(palette())
                               : Theme::tertiaryLabel().resolved(palette()));
    painter.drawText(rect(), textFlags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Frames the text alone, since the button may be wider than its title.
        focus.rect = textBounds(width());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void LinkButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LinkButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The size hints come from the font, so the layout has to ask for them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace sorvik
