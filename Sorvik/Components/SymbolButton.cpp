/*
 * Keeps a button's icon in step with its text colour. The icon is a drawn picture, so
 * changeEvent() has it drawn again when the palette or the enabled state changes.
 */
#include "Sorvik/Components/SymbolButton.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"

#include <QEvent>

namespace sorvik {

SymbolButton::SymbolButton(const QString& title, std::string symbolName, QWidget* parent)
    : QPushButton(title, parent), symbolName_(std::move(symbolName)) {
    setAccessibleName(title);
    refreshIcon();
}

void SymbolButton::makeProminent() {
    auto colors = palette();
    // The disabled group keeps its colours, so a disabled button looks ordinary. setPalette()
    // brings a PaletteChange, which redraws the icon.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Button, colors.color(group, QPalette::Highlight));
        colors.setColor(group, QPalette::ButtonText, colors.color(group, QPalette::HighlightedText));
    }
    setPalette(colors);
}

void SymbolButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        refreshIcon();
}

void SymbolButton::refreshIcon() {
    const auto size = fontMetrics().height();
    setIcon(SystemSymbol::tintedIcon(symbolName_, size, *this, QPalette::ButtonText));
    setIconSize({size, size});
}

} // namespace sorvik
