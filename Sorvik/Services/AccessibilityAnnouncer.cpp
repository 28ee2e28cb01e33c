/*
 * Finds a window, gets or creates its hidden-in-size status label, writes the message to it and
 * raises an alert on that label. The label is owned by its window and reused, so repeated messages
 * add no widgets.
 */
#include "Sorvik/Services/AccessibilityAnnouncer.hpp"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace sorvik {

namespace {

constexpr auto statusLabelName = "sorvik.announcement";

QWidget* announcingWindow() {
    if (auto* active = QApplication::activeWindow())
        return active;
    const auto windows = QApplication::topLevelWidgets();
    for (auto* window : windows)
        if (window->isWindow())
            return window;
    return nullptr;
}

// The window's status label, made on first use. It takes no room: it exists to be read aloud.
QLabel* statusLabel(QWidget& window) {
    // Looks at direct children only, since the label is always created as a child of the window
    // itself.
    if (auto* label = window.findChild<QLabel*>(statusLabelName, Qt::FindDirectChildrenOnly))
        return label;
    auto* label = new QLabel(&window);
    label->setObjectName(statusLabelName);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(0, 0, 0, 0);
    label->show();
    return label;
}

} // namespace

bool announceForAccessibility(const QString& message) {
    auto* window = announcingWindow();
    if (!window)
        return false;
    auto* label = statusLabel(*window);
    // The text and name are set before the alert, so that a screen reader answering it finds the
    // new message.
    label->setText(message);
    label->setAccessibleName(message);
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return true;
}

} // namespace sorvik
