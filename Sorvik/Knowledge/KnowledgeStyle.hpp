// The looks the knowledge screens share beyond the common theme: the blue of documented sources, the
// faint fill of tags and boxes, the smallest caption, the monospaced caption of paths and patterns,
// and the form of texts that come from a knowledge pack or from disk.
#pragma once

#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemeColor.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QFont>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

namespace sorvik::KnowledgeStyle {

// The tint of documented tiers.
const ThemeColor& blue();
// The faint neutral fill of tags, the uncertainty box and the box of what was left out.
const ThemeColor& quaternary();

// A step below the caption, for usage, licence and attribution lines.
QFont caption2();
// The caption in a fixed-width face, for paths and patterns.
QFont monospacedCaption();

QString qt(std::string_view text);

// A group's heading: the symbol and the text in the semibold caption, in the secondary colour unless
// another is given.
std::unique_ptr<SymbolLabel> heading(const QString& text, std::string symbolName, const ThemeColor& color);
std::unique_ptr<SymbolLabel> heading(const QString& text, std::string symbolName);
// One item of a list, "• " and the text as it is, in the caption, wrapping as needed.
std::unique_ptr<ThemedLabel> bullet(std::string_view text, std::optional<ThemeColor> color = std::nullopt);
// A text in the style and colour, wrapping over as many lines as it needs.
std::unique_ptr<ThemedLabel> wrapping(const QString& text, TextStyle style,
                                      std::optional<ThemeColor> color = std::nullopt);

} // namespace sorvik::KnowledgeStyle
