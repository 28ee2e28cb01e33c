// A card list whose rows draw their controls in place: a left press and release on the same control
// of the same row is a click on it, and a double click counts as a second press. The press moves
// the keyboard's place to the row.
#pragma once

#include "Sorvik/Components/CardListView.hpp"

#include <QMouseEvent>
#include <utility>

namespace sorvik {

// `Target` names a row's controls; its `none` is no control.
template <typename Target> class TargetListView : public CardListView {
public:
    using CardListView::CardListView;

protected:
    // The row and the control under a point of the viewport; row -1 under no row.
    virtual std::pair<int, Target> targetAt(const QPoint& point) const = 0;
    // A click on a control of a row.
    virtual void clicked(int row, Target target) = 0;

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            CardListView::mousePressEvent(event);
            return;
        }
        pressed_ = targetAt(event->position().toPoint());
        if (pressed_.first >= 0)
            setCurrentIndex(model()->index(pressed_.first, 0));
        setFocus(Qt::MouseFocusReason);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            CardListView::mouseReleaseEvent(event);
            return;
        }
        const auto released = targetAt(event->position().toPoint());
        const auto pressed = std::exchange(pressed_, {-1, Target::none});
        if (released == pressed && released.first >= 0 && released.second != Target::none)
            clicked(released.first, released.second);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    std::pair<int, Target> pressed_{-1, Target::none};
};

} // namespace sorvik
