// The storage card's bar: the volume as a capsule track, the used part over it in a light accent
// and the measured part over that in the accent's gradient.
#pragma once

#include <QWidget>

namespace sorvik {

class UsageBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 12;

    // Shares of the whole width, each within 0 and 1.
    UsageBar(double usedShare, double measuredShare, QWidget* parent = nullptr);

    double usedShare() const { return usedShare_; }
    double measuredShare() const { return measuredShare_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double usedShare_;
    double measuredShare_;
};

} // namespace sorvik
