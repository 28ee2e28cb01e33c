/*
 * Paints one symbol in a fixed square that takes neither focus nor mouse events, so clicks reach
 * the widget behind it.
 */
#include "Sorvik/Shell/SymbolView.hpp"

#include "Sorvik/Shell/SystemSymbol.hpp"

#include <QPainter>

namespace sorvik {

SymbolView::SymbolView(std::string symbolName, int size, std::optional<ThemeColor> color, QWidget* parent)
    : QWidget(parent), symbolName_(std::move(symbolName)), size_(size), color_(std::move(color)) {
    setFixedSize(size_, size_);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbolName(std::string symbolName) {
    if (symbolName == symbolName_)
        return;
    symbolName_ = std::move(symbolName);
    update();
}

void SymbolView::setColor(std::optional<ThemeColor> color) {
    color_ = std::move(color);
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    // Resolved at each paint and not stored, so the symbol takes up a changed palette with the
    // next repaint. Without a colour it uses that of the window's text.
    const QColor color = color_ ? color_->resolved(palette()) : palette().color(QPalette::WindowText);
    QPainter painter(this);
    painter.drawPixmap(0, 0, SystemSymbol::pixmap(symbolName_, size_, color, devicePixelRatioF()));
}

} // namespace sorvik
