// A safety level as a small capsule: the level's symbol and, unless compact, its title, in the
// level's colour. Compact badges still announce the title to assistive technologies. Over a backdrop
// it is told of (a selected row's highlight), the symbol and title take a colour that keeps 4.5:1
// against the capsule there when the level's own does not.
#pragma once

#include "SorvikCore/SafetyLevel.hpp"

#include <QColor>
#include <QWidget>
#include <optional>

namespace sorvik {

class SafetyBadge : public QWidget {
    Q_OBJECT

public:
    explicit SafetyBadge(SafetyLevel level, bool compact = false, QWidget* parent = nullptr);

    SafetyLevel level() const { return level_; }
    bool isCompact() const { return compact_; }
    void setLevel(SafetyLevel level);
    // Shortened, the title is cut to its first word where the whole one has no room; the name
    // announced stays whole.
    void setShortened(bool shortened);
    // The opaque colour the badge is drawn over; none for the page it usually lies on.
    void setBackdrop(std::optional<QColor> backdrop);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();
    int symbolSize() const;
    QString shownTitle() const;

    SafetyLevel level_;
    bool compact_;
    bool shortened_ = false;
    std::optional<QColor> backdrop_;
};

} // namespace sorvik
