// Shows which control has the keyboard focus: a ring in the accent colour drawn over the control's
// edge, whatever the control paints itself (painted lists, maps, cards and toolbar buttons draw no
// focus of their own). It shows once the focus moved by the keyboard (Tab, a shortcut) and goes
// when a click moves it, so a mouse user sees no rings. One per application; it follows the focus
// from window to window. Main thread only.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace sorvik {

class FocusRing final : public QObject {
    Q_OBJECT

public:
    static constexpr int lineWidth = 2;

    // Watches the focus of every widget of the application.
    FocusRing();
    ~FocusRing() override;
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // The control the ring surrounds; none while no ring shows.
    QWidget* target() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The ring itself: a child laid over the whole control, above its other children, that lets
    // every click through and paints only the band along the edge.
    class Frame final : public QWidget {
    public:
        explicit Frame(QWidget* control);

        // Covers the control again after it changed size or gained a child.
        void cover();

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    void followFocusIn(QWidget* widget, Qt::FocusReason reason);
    void surround(QWidget* widget);
    void followTarget(QEvent::Type type);

    bool fromKeyboard_ = false;
    QPointer<QWidget> target_;
    // The frame lives inside the control it surrounds, which may go first and take it along.
    QPointer<Frame> frame_;
};

} // namespace sorvik
