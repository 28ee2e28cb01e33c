// Where the duplicate analysis stands: running with its latest progress, failed with the message
// the user is shown, nothing completed for the current scan, or finished with its groups in place.
#pragma once

#include "SorvikCore/DuplicateScanProgress.hpp"

#include <QString>
#include <utility>

namespace sorvik {

class DuplicatesPhase {
public:
    enum class Kind { running, failed, idle, finished };

    static DuplicatesPhase running(DuplicateScanProgress progress) {
        return DuplicatesPhase(Kind::running, progress);
    }
    static DuplicatesPhase failed(QString message) {
        return DuplicatesPhase(Kind::failed, {}, std::move(message));
    }
    static DuplicatesPhase idle() { return DuplicatesPhase(Kind::idle); }
    static DuplicatesPhase finished() { return DuplicatesPhase(Kind::finished); }

    Kind kind() const { return kind_; }
    bool isRunning() const { return kind_ == Kind::running; }
    // The latest report of a running analysis; the initial value in every other phase.
    const DuplicateScanProgress& progress() const { return progress_; }
    // Why the analysis failed; empty in every other phase.
    const QString& message() const { return message_; }

    bool operator==(const DuplicatesPhase&) const = default;

private:
    explicit DuplicatesPhase(Kind kind, DuplicateScanProgress progress = {}, QString message = {})
        : kind_(kind), progress_(progress), message_(std::move(message)) {}

    Kind kind_;
    DuplicateScanProgress progress_;
    QString message_;
};

} // namespace sorvik
