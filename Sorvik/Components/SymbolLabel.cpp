/*
 * Puts a symbol and a wrapping text in one row. The symbol takes its side from the text's line
 * height, so text_ must stay declared before symbol_.
 */
#include "Sorvik/Components/SymbolLabel.hpp"

namespace sorvik {

SymbolLabel::SymbolLabel(const QString& text, std::string symbolName, TextStyle style,
                         std::optional<ThemeColor> color, QWidget* parent)
    : QWidget(parent), text_(text, style, color),
      symbol_(std::move(symbolName), text_.fontMetrics().height(), color) {
    setAccessibleName(text);
    row_.setContentsMargins(0, 0, 0, 0);
    row_.setSpacing(6);
    text_.setWordWrap(true);
    row_.addWidget(&symbol_, 0, Qt::AlignTop);
    row_.addWidget(&text_, 1);
    setLayout(&row_);
}

} // namespace sorvik
