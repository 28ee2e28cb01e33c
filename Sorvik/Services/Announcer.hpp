// Speaks a short message to the user of a screen reader, at high priority. The banner centre and
// the screens' controllers announce through one; tests give them a recording one.
#pragma once

#include <QString>

namespace sorvik {

class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void announce(const QString& message) = 0;
};

} // namespace sorvik
