/*
 * Follows the banner centre and turns each change of its current banner into a new message, an
 * entrance or a leave. An empty message_ stands for no banner, and present, the end of a
 * transition, the resize filter and painting all go by it. Two animations run side by side, one on
 * the position and one on the opacity effect. Size, resting place, clicks and painting share one
 * capsule rectangle, so the margins must agree between sizeHint and capsuleRect.
 */
#include "Sorvik/Components/BannerOverlay.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 8;
constexpr int symbolSpacing = 6;
// Room around the capsule for its shadow: radius 8, 3 points down.
constexpr int shadowRadius = 8;
constexpr int shadowOffset = 3;
constexpr int margin = shadowRadius + shadowOffset;
constexpr double shadowOpacity = 0.12;
constexpr int transitionMilliseconds = 250;

} // namespace

BannerOverlay::BannerOverlay(const BannerCenter& banners, QWidget& column)
    : QWidget(&column), banners_(banners), slide_(this, "pos"), opacity_(&fade_, "opacity") {
    setObjectName("banner");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(textFont(TextStyle::callout, QFont::Medium));
    setGraphicsEffect(&fade_);
    for (auto* animation : {&slide_, &opacity_}) {
        animation->setDuration(transitionMilliseconds);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    // The fade works only during a transition: a banner at rest is drawn directly, which is cheaper
    // and keeps renders of the column in place.
    fade_.setEnabled(false);
    // The message tells which transition ended: it is already empty when a leave finishes.
    connect(&opacity_, &QPropertyAnimation::finished, this, [this] {
        if (message_.isEmpty())
            hide();
        else
            fade_.setEnabled(false);
    });
    connect(&banners_, &BannerCenter::currentChanged, this, [this] { present(banners_.current()); });
    // The overlay is in no layout, so it has to watch the column's resizes to stay centred.
    column.installEventFilter(this);
    hide();
    // The centre may already hold a banner, for which no signal will come.
    present(banners_.current());
}

QSize BannerOverlay::sizeHint() const {
    const int line = fontMetrics().height();
    // The symbol is a square as high as the text line. With a line of 20 and a message 200 wide
    // the capsule is 28 + 20 + 6 + 200 = 254 by 36, and the widget 276 by 58.
    const int capsuleWidth =
        2 * horizontalPadding + line + symbolSpacing + fontMetrics().horizontalAdvance(message_);
    const int capsuleHeight = 2 * verticalPadding + line;
    return {capsuleWidth + 2 * margin, capsuleHeight + 2 * margin};
}

void BannerOverlay::present(const std::optional<BannerCenter::Banner>& banner) {
    // Cleared along with the banner, so one that is leaving stops taking clicks at once.
    opens_ = banner ? banner->opens : std::nullopt;
    setAttribute(Qt::WA_TransparentForMouseEvents, !opens_);
    setCursor(opens_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!banner) {
        // Already hidden or on its way out: starting again would restart the leave.
        if (message_.isEmpty())
            return;
        message_.clear();
        setAccessibleName({});
        animate(false);
        return;
    }
    message_ = banner->message;
    symbolName_ = banner->symbolName.toStdString();
    setAccessibleName(message_);
    resize(sizeHint());
    update();
    // An end value below 1 means the last transition was a leave, perhaps still running, so the
    // banner must enter again. Otherwise the new message takes over without another entrance.
    if (isHidden() || opacity_.endValue().toDouble() < 1) {
        show();
        raise();
        animate(true);
    } else {
        move(restingPosition());
    }
}

// Entering slides down from above the top edge while fading in; leaving runs the same way back.
void BannerOverlay::animate(bool entering) {
    const QPoint resting = restingPosition();
    const QPoint above(resting.x(), -height());
    // Stopping midway does not emit finished, so a leave cut short by a new banner cannot hide it.
    slide_.stop();
    opacity_.stop();
    fade_.setEnabled(true);
    // A leave starts from the present place and opacity, so one that interrupts an entrance does
    // not jump.
    slide_.setStartValue(entering ? above : pos());
    slide_.setEndValue(entering ? resting : above);
    opacity_.setStartValue(entering ? 0.0 : fade_.opacity());
    opacity_.setEndValue(entering ? 1.0 : 0.0);
    slide_.start();
    opacity_.start();
}

QPoint BannerOverlay::restingPosition() const {
    const int columnWidth = parentWidget()->width();
    // Places the capsule, not the widget, 10 below the column's top: the capsule starts 8 down
    // inside the widget, so the widget rests at 2.
    return {(columnWidth - width()) / 2, topOffset - capsuleRect().top()};
}

// A banner on its way in aims at the new resting place; one at rest moves there.
bool BannerOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !message_.isEmpty()) {
        if (slide_.state() == QAbstractAnimation::Running)
            slide_.setEndValue(restingPosition());
        else
            move(restingPosition());
    }
    return QWidget::eventFilter(watched, event);
}

void BannerOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // The shadow's margin is part of the widget, but a click there opens nothing.
    if (opens_ && event->button() == Qt::LeftButton && capsuleRect().contains(event->position().toPoint()))
        emit opened(*opens_);
}

QRect BannerOverlay::capsuleRect() const {
    // Leaves 8 above and 14 below, 22 together as sizeHint adds. The lowered shadow reaches 5
    // above the capsule and 11 below it, so it is not cut off.
    return rect().adjusted(margin, margin - shadowOffset, -margin, -margin - shadowOffset);
}

void BannerOverlay::paintEvent(QPaintEvent*) {
    if (message_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    const qreal radius = capsule.height() / 2;

    // A soft shadow: rings of falling opacity around the capsule, moved down.
    painter.setPen(Qt::NoPen);
    for (int ring = shadowRadius; ring > 0; --ring) {
        // The outermost ring, 8, gets about 0.004 and the innermost about 0.036. The rings are
        // filled shapes that overlap, so the shadow darkens towards the capsule.
        const double strength = shadowOpacity * (1.0 - static_cast<double>(ring) / (shadowRadius + 1)) / 3;
        painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(strength)));
        const QRectF spread = capsule.translated(0, shadowOffset).adjusted(-ring, -ring, ring, ring);
        painter.drawRoundedRect(spread, radius + ring, radius + ring);
    }

    QPainterPath shape;
    shape.addRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Theme::material().resolved(palette()));
    painter.strokePath(shape, QPen(Theme::cardBorder().resolved(palette()), 1));

    const int line = fontMetrics().height();
    const QColor text = palette().color(QPalette::WindowText);
    const int x = static_cast<int>(capsule.left()) + horizontalPadding;
    const int y = static_cast<int>(capsule.top()) + verticalPadding;
    painter.drawPixmap(x, y, SystemSymbol::pixmap(symbolName_, line, text, devicePixelRatioF()));
    painter.setPen(text);
    painter.drawText(QRect(x + line + symbolSpacing, y, fontMetrics().horizontalAdvance(message_) + 1, line),
                     Qt::AlignLeft | Qt::AlignVCenter, message_);
}

} // namespace sorvik
