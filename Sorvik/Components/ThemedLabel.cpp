#include "Sorvik/Components/ThemedLabel.hpp"

#include <QEvent>

namespace sorvik {

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, std::optional<ThemeColor> color,
                         QWidget* parent)
    : QLabel(parent), color_(std::move(color)) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(textFont(style));
    applyColor();
}

void ThemedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColor();
}

// Only the text colour is set here; the window colour stays inherited, so a new desktop palette
// still reaches this label and tells it which variant to take. Setting an equal colour is skipped,
// which ends the palette change that setting one causes.
void ThemedLabel::applyColor() {
    if (!color_)
        return;
    const QColor wanted = color_->resolved(palette());
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette adjusted = palette();
    adjusted.setColor(QPalette::WindowText, wanted);
    setPalette(adjusted);
}

} // namespace sorvik
