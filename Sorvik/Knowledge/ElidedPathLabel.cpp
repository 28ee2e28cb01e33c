/*
 * Measures a path wrapped at any character and, when that is taller than the permitted lines,
 * shortens its middle before drawing. Height calculation and painting both go through
 * shownText(width), so the space asked for belongs to the text that is drawn.
 */
#include "Sorvik/Knowledge/ElidedPathLabel.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"

#include <QPainter>
#include <QTextOption>

namespace sorvik {

namespace {

constexpr int unbounded = 100000;

int wrappedHeight(const QFontMetrics& metrics, const QString& text, int width) {
    // The tall rectangle leaves height unrestricted, so the result is what the text needs; a width
    // below one is raised to one.
    return metrics
        .boundingRect(QRect(0, 0, std::max(width, 1), unbounded), Qt::TextWrapAnywhere | Qt::AlignLeft, text)
        .height();
}

} // namespace

ElidedPathLabel::ElidedPathLabel(const QString& path, const QFont& font, ThemeColor color, QWidget* parent)
    : QWidget(parent), path_(path), color_(std::move(color)) {
    setFont(font);
    setToolTip(plainToolTip(path_));
    setAccessibleName(path_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString ElidedPathLabel::shownText(int width) const {
    const auto metrics = fontMetrics();
    if (wrappedHeight(metrics, path_, width) <= maximumLines * metrics.lineSpacing())
        return path_;
    // Room for two lines less a few characters, which the breaks anywhere may waste.
    const int room = maximumLines * width - 3 * metrics.averageCharWidth();
    // elidedText measures a single line, so it gets the width of both lines together: at width 200
    // with an average character of 7, that is 400 - 21 = 379 pixels. A very narrow label could
    // make this negative, hence the floor of zero.
    return metrics.elidedText(path_, Qt::ElideMiddle, std::max(room, 0));
}

int ElidedPathLabel::heightForWidth(int width) const {
    const auto metrics = fontMetrics();
    // The cap holds even if wasted space at the breaks pushes the shortened text on to a third
    // line.
    return std::min(wrappedHeight(metrics, shownText(width), width), maximumLines * metrics.lineSpacing());
}

QSize ElidedPathLabel::sizeHint() const {
    // Asks for no more than a modest width: the column it sits in decides.
    return {std::min(fontMetrics().horizontalAdvance(path_), fontMetrics().averageCharWidth() * 40),
            fontMetrics().height()};
}

QSize ElidedPathLabel::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 10, fontMetrics().height()};
}

void ElidedPathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_.resolved(palette()));
    painter.drawText(rect(), Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, shownText(width()));
}

} // namespace sorvik
