// Where the scan controller stands: nothing shown yet, a scan or folder rescan running, results in
// place, or the last attempt to start one refused with the reason the user is shown.
#pragma once

#include <QString>
#include <utility>

namespace sorvik {

class ScanPhase {
public:
    enum class Kind { failed, idle, scanning, finished };

    static ScanPhase failed(QString message) { return ScanPhase(Kind::failed, std::move(message)); }
    static ScanPhase idle() { return ScanPhase(Kind::idle); }
    static ScanPhase scanning() { return ScanPhase(Kind::scanning); }
    static ScanPhase finished() { return ScanPhase(Kind::finished); }

    Kind kind() const { return kind_; }
    // Why the start failed; empty in every other phase.
    const QString& message() const { return message_; }
    bool isScanning() const { return kind_ == Kind::scanning; }

    bool operator==(const ScanPhase&) const = default;

private:
    explicit ScanPhase(Kind kind, QString message = {}) : kind_(kind), message_(std::move(message)) {}

    Kind kind_;
    QString message_;
};

} // namespace sorvik
