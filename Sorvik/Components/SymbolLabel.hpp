// A text with a symbol before it, as the privacy summary, the warnings and the link rows show them:
// the symbol in the text's colour and size, the text wrapping over as many lines as it needs.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QHBoxLayout>
#include <QWidget>
#include <optional>
#include <string>

namespace sorvik {

class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    SymbolLabel(const QString& text, std::string symbolName, TextStyle style,
                std::optional<ThemeColor> color = std::nullopt, QWidget* parent = nullptr);

    QString text() const { return text_.text(); }
    ThemedLabel& label() { return text_; }

private:
    QHBoxLayout row_;
    ThemedLabel text_;
    SymbolView symbol_;
};

} // namespace sorvik
