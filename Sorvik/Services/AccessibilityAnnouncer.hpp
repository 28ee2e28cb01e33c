// The live announcer: a status label in the active window carries the message and raises a Qt
// accessibility alert, which the screen reader speaks at once.
#pragma once

#include "Sorvik/Services/Announcer.hpp"

namespace sorvik {

// Announces on the active window, else the first top-level window; without a window the message
// is dropped. Returns whether it was announced.
bool announceForAccessibility(const QString& message);

class AccessibilityAnnouncer final : public Announcer {
public:
    void announce(const QString& message) override { announceForAccessibility(message); }
};

} // namespace sorvik
