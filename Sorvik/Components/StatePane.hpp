// The place in a screen's layout where one of its states shows at a time (an empty state, a wait, a
// panel). A new state takes the place at once; the one it replaces is hidden and deleted at the next
// turn of the event loop, as the change may come from inside its own button's click. When the
// replaced state held the keyboard's focus, the new one takes it. Without a state the place takes no
// room. The place is a layout inside the screen's own, so that a state's size reaches the screen's
// layout as directly as a part of the screen's would.
#pragma once

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class StatePane final : public QVBoxLayout {
public:
    // `alignment` places each state inside the place, as a layout's item would be placed.
    explicit StatePane(Qt::Alignment alignment = {});

    // Shows `state` in place of the current one; none empties the place.
    void setState(std::unique_ptr<QWidget> state);
    QWidget* state() const { return state_.get(); }
    // The current state when it is a `State`.
    template <class State> State* stateAs() const { return dynamic_cast<State*>(state_.get()); }

private:
    Qt::Alignment alignment_;
    std::unique_ptr<QWidget> state_;
};

} // namespace sorvik
