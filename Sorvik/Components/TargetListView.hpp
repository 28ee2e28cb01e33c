// A card list whose rows draw their controls in place, over a model and a delegate of its own. A
// left press and release on the same control of the same row is a click on it, and a double click
// counts as a second press. A press on a control leaves the keyboard's place where it is (working a
// row's control does not choose the row); a press elsewhere moves it to the row. On the row the keyboard
// is on, Space ticks (a checkbox, a toggle) and Return opens, where the row has such a control. Once
// the keyboard moved in the list, that row is framed where the delegate's `focusFrame` says, until a
// click. The delegate measures the rows at the viewport's width, so a new width lays them out again.
#pragma once

#include "Sorvik/Components/CardListView.hpp"
#include "Sorvik/Components/RowPainting.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <utility>

namespace sorvik {

// `Delegate::Target` names the parts of a row a point can hit, its `none` no part. `Delegate::targets`
// lists them in the order a point is tried against them, `Delegate::controls` those that are controls,
// `Delegate::ticks` and `Delegate::opens` those that Space and Return work: the first of them the row has.
template <typename Model, typename Delegate> class TargetListView : public CardListView {
public:
    using Target = typename Delegate::Target;

    explicit TargetListView(QWidget* parent = nullptr) : CardListView(parent) {
        setModel(&model_);
        setItemDelegate(&delegate_);
    }

    Model& rows() { return model_; }
    const Model& rows() const { return model_; }
    // Where the row's control is drawn, in the viewport's coordinates; empty where the row has none.
    virtual QRect targetRect(int row, Target target) const = 0;
    // Where the keyboard's row is framed, in the viewport's coordinates; empty while none is.
    QRect focusRect() const { return focusFrame().rect; }

protected:
    // A click on a control of a row, or the key that works it.
    virtual void clicked(int row, Target target) = 0;
    // The row under a point of the viewport; -1 under none.
    virtual int rowAt(const QPoint& point) const { return indexAt(point).row(); }

    // The row and the control under a point of the viewport; row -1 under no row.
    std::pair<int, Target> targetAt(const QPoint& point) const {
        const int row = rowAt(point);
        if (row >= 0)
            for (const auto target : Delegate::targets)
                if (targetRect(row, target).contains(point))
                    return {row, target};
        return {row, Target::none};
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            CardListView::mousePressEvent(event);
            return;
        }
        showKeyboardRow(false);
        pressed_ = targetAt(event->position().toPoint());
        if (pressed_.first >= 0 && !isControl(pressed_.second))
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

    void keyPressEvent(QKeyEvent* event) override {
        showKeyboardRow(true);
        const int row = currentIndex().row();
        const int key = event->key();
        const auto target = row < 0                                         ? Target::none
                            : key == Qt::Key_Space                          ? firstOf(row, Delegate::ticks)
                            : key == Qt::Key_Return || key == Qt::Key_Enter ? firstOf(row, Delegate::opens)
                                                                            : Target::none;
        if (target == Target::none)
            CardListView::keyPressEvent(event);
        else
            clicked(row, target);
    }

    void focusInEvent(QFocusEvent* event) override {
        const auto reason = event->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            showKeyboardRow(true);
        CardListView::focusInEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        CardListView::paintEvent(event);
        if (const auto frame = focusFrame(); !frame.rect.isEmpty()) {
            QPainter painter(viewport());
            RowPainting::paintFocus(painter, frame, palette());
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        delegate_.setWidth(viewport()->width());
        CardListView::resizeEvent(event);
        // Wrapped rows change height with the width.
        scheduleDelayedItemsLayout();
    }

    Model model_;
    Delegate delegate_;

private:
    static bool isControl(Target target) {
        return std::find(Delegate::controls.begin(), Delegate::controls.end(), target) !=
               Delegate::controls.end();
    }

    template <std::size_t count> Target firstOf(int row, const std::array<Target, count>& targets) const {
        for (const auto target : targets)
            if (!targetRect(row, target).isEmpty())
                return target;
        return Target::none;
    }

    RowPainting::FocusFrame focusFrame() const {
        const auto current = currentIndex();
        if (!keyboardShown_ || !hasFocus() || !current.isValid())
            return {};
        return delegate_.focusFrame(current, visualRect(current));
    }

    void showKeyboardRow(bool shown) {
        if (std::exchange(keyboardShown_, shown) != shown)
            viewport()->update(visualRect(currentIndex()));
    }

    std::pair<int, Target> pressed_{-1, Target::none};
    // A mouse user sees no frame: it shows once the keyboard moves in the list.
    bool keyboardShown_ = false;
};

} // namespace sorvik
