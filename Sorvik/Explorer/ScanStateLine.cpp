/*
 * Lays a warning text out beside a symbol and paints it. shown() does the breaking into lines and
 * the cutting short for one given text width, and the height, the preferred size and the painting
 * all go through it, so the room asked for and the lines drawn agree. Nothing is cached: each
 * question lays the text out again with the current font.
 */
#include "Sorvik/Explorer/ScanStateLine.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace sorvik {

namespace {

constexpr int symbolSpacing = 6;
constexpr const char* symbol = "hourglass";
// The fewest characters the line is ever given room for.
constexpr int leastCharacters = 6;

} // namespace

ScanStateLine::ScanStateLine(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setFont(textFont(TextStyle::caption));
    setToolTip(plainToolTip(text_));
    setAccessibleName(text_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ScanStateLine::symbolSize() const {
    return fontMetrics().height();
}

int ScanStateLine::textWidth(int width) const {
    // Kept at 1 or more for a widget narrower than its symbol: with a symbol of 14, a width of 15
    // would otherwise give -5.
    return std::max(width - symbolSize() - symbolSpacing, 1);
}

ScanStateLine::Shown ScanStateLine::shown(int textWidth) const {
    Shown shown;
    QTextLayout layout(text_, font());
    layout.beginLayout();
    for (auto line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read and before the next line is
        // created, as it decides where the line breaks.
        line.setLineWidth(textWidth);
        // With a maximum of 2 this holds once one line is stored, so the second takes all the
        // remaining text, not just what the layout would put on it.
        if (shown.lines.size() + 1 == maximumLines) {
            // The last line holds the rest, its end left out where it is longer.
            const auto rest = text_.mid(line.textStart()).trimmed();
            shown.lines << fontMetrics().elidedText(rest, Qt::ElideRight, textWidth);
            // elidedText returns a text that fits unchanged, so any difference means the end was
            // cut.
            shown.elided = shown.lines.back() != rest;
            break;
        }
        shown.lines << text_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown;
}

int ScanStateLine::heightForWidth(int width) const {
    return static_cast<int>(shown(textWidth(width)).lines.size()) * fontMetrics().lineSpacing();
}

QSize ScanStateLine::sizeHint() const {
    // Between the text's width on one line and its share of the lines, the narrowest that holds it.
    int low = fontMetrics().horizontalAdvance(text_) / maximumLines;
    int high = fontMetrics().horizontalAdvance(text_) + 1;
    // Halves the range until both ends meet at the smallest width that cuts nothing. For a text
    // 300 wide it starts from 150 to 301; if 225 still cuts, the range becomes 226 to 301, else
    // 150 to 225. It relies on a wider line not cutting what a narrower one shows whole.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (shown(middle).elided)
            low = middle + 1;
        else
            high = middle;
    }
    // Adds back exactly what textWidth() takes off, so the height below is worked out for the
    // width just found.
    const int width = high + symbolSize() + symbolSpacing;
    return {width, heightForWidth(width)};
}

QSize ScanStateLine::minimumSizeHint() const {
    return {symbolSize() + symbolSpacing + leastCharacters * fontMetrics().averageCharWidth(),
            fontMetrics().lineSpacing()};
}

void ScanStateLine::paintEvent(QPaintEvent*) {
    const QColor color = Theme::warning().resolved(palette());
    QPainter painter(this);
    painter.drawPixmap(0, 0, SystemSymbol::pixmap(symbol, symbolSize(), color, devicePixelRatioF()));
    painter.setPen(color);
    const int left = symbolSize() + symbolSpacing;
    int top = 0;
    for (const auto& line : shownLines()) {
        painter.drawText(QRect(left, top, width() - left, fontMetrics().lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += fontMetrics().lineSpacing();
    }
}

} // namespace sorvik
