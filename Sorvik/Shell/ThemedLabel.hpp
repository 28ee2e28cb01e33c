// A plain-text label in a text style and a theme colour (the secondary style, a safety colour, the
// warning orange) that follows the window's appearance when the palette changes.
#pragma once

#include "Sorvik/Shell/TextStyle.hpp"
#include "Sorvik/Shell/ThemeColor.hpp"

#include <QLabel>

namespace sorvik {

class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    ThemedLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent = nullptr);

    const ThemeColor& color() const { return color_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    ThemeColor color_;
};

} // namespace sorvik
