// A plain-text label in a text style and, when given, a theme colour (the secondary style, a safety
// colour, the warning orange) that follows the window's appearance when the palette changes;
// without one it is drawn in the palette's text colour.
#pragma once

#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/ThemeColor.hpp"

#include <QLabel>
#include <optional>

namespace sorvik {

class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    ThemedLabel(const QString& text, TextStyle style, std::optional<ThemeColor> color = std::nullopt,
                QWidget* parent = nullptr);

    const std::optional<ThemeColor>& color() const { return color_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    std::optional<ThemeColor> color_;
};

} // namespace sorvik
