#include "Sorvik/Scan/ScanOrbit.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "SorvikCore/Date.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace sorvik {

namespace {

// Inset, start while still, turning speed, opacity and width of the three arcs without an estimate.
struct Turning {
    double inset;
    double start;
    double speed;
    double opacity;
    double width;
};

constexpr Turning turning[] = {{0, 0, 120, 1.0, 7}, {14, 120, -84, 0.72, 5.5}, {28, 240, 54, 0.44, 4}};
constexpr double turningSpan = 70;

} // namespace

ScanOrbit::ScanOrbit(QWidget* parent) : QWidget(parent) {
    setObjectName("scanOrbit");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    timer_.setInterval(frameInterval);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

std::vector<ScanOrbit::Arc> ScanOrbit::arcs(std::optional<double> fraction, bool animate, double time) {
    if (fraction)
        return {{0, -90, std::clamp(*fraction, 0.0, 1.0) * 360, 1.0, trackWidth}};
    std::vector<Arc> out;
    for (const auto& arc : turning) {
        const double start = animate ? arc.start + arc.speed * time : arc.start;
        out.push_back({arc.inset, std::fmod(start, 360.0), turningSpan, arc.opacity, arc.width});
    }
    return out;
}

void ScanOrbit::setFraction(std::optional<double> fraction) {
    if (fraction == fraction_)
        return;
    fraction_ = fraction;
    updateTimer();
    update();
}

void ScanOrbit::setAnimate(bool animate) {
    if (animate == animate_)
        return;
    animate_ = animate;
    updateTimer();
    update();
}

void ScanOrbit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void ScanOrbit::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

// Only the turning arcs move between progress updates; an estimate's arc is redrawn with them.
void ScanOrbit::updateTimer() {
    const bool ticking = animate_ && !fraction_ && isVisible();
    if (ticking && !timer_.isActive())
        timer_.start();
    else if (!ticking)
        timer_.stop();
}

void ScanOrbit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0 - 6;

    auto track = Theme::secondaryLabel().resolved(palette());
    track.setAlphaF(0.18f);
    painter.setPen(QPen(track, trackWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(centre, radius, radius);

    const auto accent = palette().color(QPalette::Highlight);
    for (const auto& arc : arcs(fraction_, animate_, Date::now().secondsSinceReference)) {
        auto colour = accent;
        colour.setAlphaF(static_cast<float>(arc.opacity));
        painter.setPen(QPen(colour, arc.width, Qt::SolidLine, Qt::RoundCap));
        const double r = radius - arc.inset;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // Qt turns counter-clockwise in sixteenths of a degree.
        painter.drawArc(box, static_cast<int>(std::lround(-arc.start * 16)),
                        static_cast<int>(std::lround(-arc.span * 16)));
    }
}

} // namespace sorvik
