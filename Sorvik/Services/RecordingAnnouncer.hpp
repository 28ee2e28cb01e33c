// An announcer for tests: speaks nothing and keeps every message in order.
#pragma once

#include "Sorvik/Services/Announcer.hpp"

#include <QStringList>

namespace sorvik {

class RecordingAnnouncer final : public Announcer {
public:
    void announce(const QString& message) override { messages_.append(message); }
    const QStringList& messages() const { return messages_; }

private:
    QStringList messages_;
};

} // namespace sorvik
