#include "Sorvik/Components/FocusRing.hpp"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>

namespace sorvik {

namespace {

constexpr qreal cornerRadius = 4;

bool movedByKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

FocusRing::FocusRing() {
    QCoreApplication::instance()->installEventFilter(this);
}

FocusRing::~FocusRing() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (frame_)
        frame_->deleteLater();
}

QWidget* FocusRing::target() const {
    return frame_ && frame_->isVisible() ? target_.data() : nullptr;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == target_ && watched != nullptr)
        followTarget(type);
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (type == QEvent::FocusIn)
        followFocusIn(widget, reason);
    // A menu opened from the control keeps its ring; focus that moves on brings it to the next one.
    else if (reason != Qt::PopupFocusReason && widget == target_)
        surround(nullptr);
    return false;
}

void FocusRing::followFocusIn(QWidget* widget, Qt::FocusReason reason) {
    if (movedByKeyboard(reason))
        fromKeyboard_ = true;
    else if (reason == Qt::MouseFocusReason)
        fromKeyboard_ = false;
    surround(fromKeyboard_ ? widget : nullptr);
}

void FocusRing::followTarget(QEvent::Type type) {
    if (!frame_)
        return;
    if (type == QEvent::Resize)
        frame_->cover();
    // A child added later would be stacked above the ring; it is raised once the child is in place.
    else if (type == QEvent::ChildAdded)
        QMetaObject::invokeMethod(
            frame_.data(), [frame = frame_.data()] { frame->cover(); }, Qt::QueuedConnection);
}

void FocusRing::surround(QWidget* widget) {
    // A window, or a popup that shows its own choice, has nothing around it to draw on.
    if (widget && (widget->isWindow() || widget->window()->windowType() == Qt::Popup))
        widget = nullptr;
    target_ = widget;
    if (!widget) {
        if (frame_)
            frame_->hide();
        return;
    }
    if (!frame_)
        frame_ = new Frame(widget); // owned by the control it surrounds
    else if (frame_->parentWidget() != widget)
        frame_->setParent(widget);
    frame_->cover();
    frame_->show();
}

FocusRing::Frame::Frame(QWidget* control) : QWidget(control) {
    setObjectName("focusRing");
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FocusRing::Frame::cover() {
    const auto area = parentWidget()->rect();
    setGeometry(area);
    // Only the band along the edge is the ring's: the control below repaints nothing else for it.
    const int band = lineWidth + 1;
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(band, band, -band, -band))));
    raise();
}

void FocusRing::Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = lineWidth / 2.0;
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius,
                            cornerRadius);
}

} // namespace sorvik
