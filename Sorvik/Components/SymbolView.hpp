// One symbol drawn in a fixed square, in a theme colour (or a top-to-bottom gradient of two) or,
// without one, in the text colour; it follows the window's appearance. Decoration only: it takes no
// focus and no clicks.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"

#include <QWidget>
#include <optional>
#include <string>

namespace sorvik {

class SymbolView : public QWidget {
    Q_OBJECT

public:
    SymbolView(std::string symbolName, int size, std::optional<ThemeColor> color = std::nullopt,
               QWidget* parent = nullptr);

    const std::string& symbolName() const { return symbolName_; }
    void setSymbolName(std::string symbolName);
    void setColor(std::optional<ThemeColor> color);
    void setGradientEnd(std::optional<ThemeColor> color);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbolName_;
    int size_;
    std::optional<ThemeColor> color_;
    std::optional<ThemeColor> gradientEnd_;
};

} // namespace sorvik
