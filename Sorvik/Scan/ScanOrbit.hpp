// The circular figure of a running scan: a track with one arc that grows with the estimated share
// done, or, without an estimate, three arcs turning at their own speeds. The turning arcs tick at
// most 30 times a second, only while shown, and stand still when the desktop asks for less motion.
#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

namespace sorvik {

class ScanOrbit : public QWidget {
    Q_OBJECT

public:
    // One arc; angles in degrees, clockwise on screen from the positive x axis.
    struct Arc {
        double inset = 0; // from the track's radius toward the centre
        double start = 0;
        double span = 0;
        double opacity = 1;
        double width = 0;
        bool operator==(const Arc&) const = default;
    };

    static constexpr int frameInterval = 34; // milliseconds: under 30 frames a second
    static constexpr double trackWidth = 8;

    explicit ScanOrbit(QWidget* parent = nullptr);

    // The arcs for a share done (none without an estimate), turning or not, at `time` seconds
    // since 2001.
    static std::vector<Arc> arcs(std::optional<double> fraction, bool animate, double time);

    void setFraction(std::optional<double> fraction);
    void setAnimate(bool animate);
    std::optional<double> fraction() const { return fraction_; }
    bool animate() const { return animate_; }
    // Whether the frame timer runs.
    bool isTicking() const { return timer_.isActive(); }

    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    std::optional<double> fraction_;
    bool animate_ = true;
    QTimer timer_;
};

} // namespace sorvik
