// A safety level as a small capsule: the level's symbol and, unless compact, its title, in the
// level's colour. Compact badges still announce the title to assistive technologies.
#pragma once

#include "SorvikCore/SafetyLevel.hpp"

#include <QWidget>

namespace sorvik {

class SafetyBadge : public QWidget {
    Q_OBJECT

public:
    explicit SafetyBadge(SafetyLevel level, bool compact = false, QWidget* parent = nullptr);

    SafetyLevel level() const { return level_; }
    bool isCompact() const { return compact_; }
    void setLevel(SafetyLevel level);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();
    int symbolSize() const;

    SafetyLevel level_;
    bool compact_;
};

} // namespace sorvik
