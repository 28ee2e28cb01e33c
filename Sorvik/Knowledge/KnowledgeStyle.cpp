/*
 * Supplies the colours, fonts and label factories that the knowledge widgets share. Colours are
 * handed out by reference to one object each, while fonts are worked out again at each call from
 * the caption style. The factories return labels without a parent, owned by the caller; bullet()
 * goes through wrapping().
 */
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"

#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QFontDatabase>

namespace sorvik::KnowledgeStyle {

const ThemeColor& blue() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const ThemeColor color{QColor(0, 122, 255), QColor(10, 132, 255)};
    return color;
}

const ThemeColor& quaternary() {
    static const ThemeColor color{QColor::fromRgbF(0, 0, 0, 0.1f), QColor::fromRgbF(1, 1, 1, 0.1f)};
    return color;
}

QFont caption2() {
    QFont font = textFont(TextStyle::caption);
    // A font sized in pixels reports -1 points and stays at the caption's size; a 10 point caption
    // becomes 9.2 points.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

QFont monospacedCaption() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont caption = textFont(TextStyle::caption);
    // The family comes from the system, the size from the caption in whichever unit it was set.
    // QFont reports -1 for the other unit, which must not be passed on as a size.
    if (caption.pointSizeF() > 0)
        font.setPointSizeF(caption.pointSizeF());
    else
        font.setPixelSize(caption.pixelSize());
    return font;
}

QString qt(std::string_view text) {
    // The length goes along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::unique_ptr<SymbolLabel> heading(const QString& text, std::string symbolName, const ThemeColor& color) {
    auto label = std::make_unique<SymbolLabel>(text, std::move(symbolName), TextStyle::caption, color);
    label->label().setFont(textFont(TextStyle::caption, QFont::DemiBold));
    return label;
}

std::unique_ptr<SymbolLabel> heading(const QString& text, std::string symbolName) {
    return heading(text, std::move(symbolName), Theme::secondaryLabel());
}

std::unique_ptr<ThemedLabel> bullet(std::string_view text, std::optional<ThemeColor> color) {
    return wrapping(localized("• %@", {std::string(text)}), TextStyle::caption, std::move(color));
}

std::unique_ptr<ThemedLabel> wrapping(const QString& text, TextStyle style, std::optional<ThemeColor> color) {
    auto label = std::make_unique<ThemedLabel>(text, style, std::move(color));
    label->setWordWrap(true);
    return label;
}

} // namespace sorvik::KnowledgeStyle
