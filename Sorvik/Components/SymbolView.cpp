/*
 * Paints one symbol from its name, colour and optional gradient end. The setters only store a
 * value and ask for a repaint; paintEvent() resolves the colours against the current palette each
 * time, so no resolved colour is kept that could go stale.
 */
#include "Sorvik/Components/SymbolView.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"

#include <QLinearGradient>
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

void SymbolView::setGradientEnd(std::optional<ThemeColor> color) {
    gradientEnd_ = std::move(color);
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    const QColor color = color_ ? color_->resolved(palette()) : palette().color(QPalette::WindowText);
    QBrush fill(color);
    if (gradientEnd_) {
        // Runs in logical units from the top edge to size_, the same units in which
        // SystemSymbol::pixmap() fills. Without a set colour it starts from the text colour.
        QLinearGradient gradient(0, 0, 0, size_);
        gradient.setColorAt(0, color);
        gradient.setColorAt(1, gradientEnd_->resolved(palette()));
        fill = QBrush(gradient);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, SystemSymbol::pixmap(symbolName_, size_, fill, devicePixelRatioF()));
}

} // namespace sorvik
