#include "Sorvik/Components/StatePane.hpp"

namespace sorvik {

namespace {

// The first control inside `widget` that Tab would reach, else the widget itself.
QWidget* firstFocusable(QWidget* widget) {
    for (auto* next = widget->nextInFocusChain(); widget->isAncestorOf(next); next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(widget))
            return next;
    return widget;
}

// Whether the keyboard's focus of `widget`'s window is on it or inside it; the window keeps its focus
// while another window is active.
bool holdsFocus(const QWidget& widget) {
    const auto* focus = widget.window()->focusWidget();
    return focus && (focus == &widget || widget.isAncestorOf(focus));
}

} // namespace

StatePane::StatePane(Qt::Alignment alignment) : alignment_(alignment) {
    setContentsMargins(0, 0, 0, 0);
}

void StatePane::setState(std::unique_ptr<QWidget> state) {
    auto old = std::move(state_);
    const bool hadFocus = old && holdsFocus(*old);
    state_ = std::move(state);
    if (state_) {
        addWidget(state_.get(), 0, alignment_);
        // Shown now, not at the layout's next turn of the event loop, which left a blank frame; a screen
        // not yet shown shows it with itself.
        if (state_->parentWidget() && state_->parentWidget()->isVisible())
            state_->show();
        if (hadFocus)
            firstFocusable(state_.get())->setFocus(Qt::OtherFocusReason);
    }
    if (old) {
        old->hide();
        // Leaving its parent takes it out of the layout too.
        old->setParent(nullptr);
        old.release()->deleteLater();
    }
    // Laid out now: a screen not yet shown lays itself out only as it is shown, and one drawn before
    // then would show the earlier state's geometry.
    activate();
}

} // namespace sorvik
