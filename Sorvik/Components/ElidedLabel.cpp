/*
 * The whole text is kept apart from the text the base label shows, and each change of width or
 * font cuts the shown text anew from the whole. A label that grows wider therefore gets its
 * missing part back.
 */
#include "Sorvik/Components/ElidedLabel.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"

#include <QEvent>

namespace sorvik {

namespace {

// The fewest characters the label is ever given room for.
constexpr int leastCharacters = 6;

} // namespace

ElidedLabel::ElidedLabel(const QString& text, TextStyle style, std::optional<ThemeColor> color,
                         Qt::TextElideMode mode, QWidget* parent)
    : ThemedLabel(text, style, std::move(color), parent), whole_(text), mode_(mode) {
    setWordWrap(false);
    setToolTip(plainToolTip(whole_));
    setAccessibleName(whole_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidedLabel::sizeHint() const {
    const auto margins = contentsMargins();
    // Measured on the whole text: a hint from the shown text would shrink with each cut and keep
    // the label narrow.
    return {fontMetrics().horizontalAdvance(whole_) + margins.left() + margins.right() + 1,
            ThemedLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // A text shorter than six average characters asks for no more than its own width.
    return {std::min(sizeHint().width(), fontMetrics().averageCharWidth() * leastCharacters),
            sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    ThemedLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    ThemedLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide() {
    const auto shown = fontMetrics().elidedText(whole_, mode_, contentsRect().width());
    // Setting the text only when it differs avoids needless layout requests during a resize.
    if (shown != text())
        setText(shown);
}

} // namespace sorvik
