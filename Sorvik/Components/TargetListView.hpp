// A card list whose rows draw their controls in place, over a model and a delegate of its own. A
// left press and release on the same control of the same row is a click on it, and a double click
// counts as a second press. A press on a control leaves the keyboard's place where it is (working a
// row's control does not choose the row); a press elsewhere moves it to the row. On the row the keyboard
// is on, Space ticks (a checkbox, a toggle) and Return opens, where the row has such a control; → and
// ← step through the controls the row shows, and then Space or Return works the one chosen, so that
// every control of a row can be reached without a pointer. Once the keyboard moved in the list, its
// row is framed where the delegate's `focusFrame` says, or its chosen control, until a click. The delegate
// measures the rows at the viewport's width, so a new width lays them out again.
#pragma once

#include "Sorvik/Components/CardListView.hpp"
#include "Sorvik/Components/RowPainting.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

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
    // Where the keyboard's row, or the control chosen on it, is framed, in the viewport's coordinates;
    // empty while none is.
    QRect focusRect() const { return focusFrame().rect; }
    // The control chosen on the keyboard's row with → and ←; none while the row itself is.
    Target chosenControl() const {
        const int row = currentIndex().row();
        return row >= 0 && !targetRect(row, chosen_).isEmpty() ? chosen_ : Target::none;
    }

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
        chosen_ = Target::none;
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
        if (row >= 0 && (key == Qt::Key_Right || key == Qt::Key_Left)) {
            choose(row, key == Qt::Key_Right ? 1 : -1);
            return;
        }
        const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter;
        const auto chosen = chosenControl();
        const auto target = row < 0                                                     ? Target::none
                            : chosen != Target::none && (opens || key == Qt::Key_Space) ? chosen
                            : key == Qt::Key_Space ? firstOf(row, Delegate::ticks)
                            : opens                ? firstOf(row, Delegate::opens)
                                                   : Target::none;
        if (target == Target::none)
            CardListView::keyPressEvent(event);
        else
            clicked(row, target);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        chosen_ = Target::none;
        CardListView::currentChanged(current, previous);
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
        if (const auto chosen = chosenControl(); chosen != Target::none)
            return {targetRect(current.row(), chosen), controlRadius};
        return delegate_.focusFrame(current, visualRect(current));
    }

    // Steps from the chosen control to the next or the previous one the row shows; before the first
    // is the row itself.
    void choose(int row, int step) {
        std::vector<Target> shown;
        for (const auto target : Delegate::controls)
            if (!targetRect(row, target).isEmpty())
                shown.push_back(target);
        const auto at = std::find(shown.begin(), shown.end(), chosenControl());
        const int position = at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
        const int next = std::clamp(position + step, -1, static_cast<int>(shown.size()) - 1);
        chosen_ = next < 0 ? Target::none : shown[static_cast<std::size_t>(next)];
        viewport()->update(visualRect(currentIndex()));
    }

    void showKeyboardRow(bool shown) {
        if (std::exchange(keyboardShown_, shown) != shown)
            viewport()->update(visualRect(currentIndex()));
    }

    std::pair<int, Target> pressed_{-1, Target::none};
    // A mouse user sees no frame: it shows once the keyboard moves in the list.
    bool keyboardShown_ = false;
    Target chosen_ = Target::none;
    static constexpr qreal controlRadius = 4;
};

} // namespace sorvik
