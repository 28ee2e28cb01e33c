// The figures of the storage card for one session: how full its volume is, how much of that the
// scan measured, and the gap the scan could not see when it covered the whole startup disk. Read
// from the stored summary and volume record only.
#pragma once

#include "SorvikCore/ScanSession.hpp"

#include <cstdint>
#include <optional>

namespace sorvik {

struct StorageFigures {
    // The volume's capacity; none without a volume record or with less than one byte.
    std::optional<std::int64_t> total;
    // The important-use free figure when known, else the plain one.
    std::optional<std::int64_t> available;
    // Total less free, as df counts it, never below 0; 0 when no free figure is known.
    std::int64_t used = 0;
    std::int64_t measured = 0;
    // Used less measured, only for a scan of "/" that measured less than is used.
    std::optional<std::int64_t> unmeasured;
    // Free space held back for the system, which is neither used nor available; none when there is
    // none or the volume record does not say.
    std::optional<std::int64_t> reserved;

    static StorageFigures of(const ScanSession& session);

    std::int64_t availableShown() const { return available.value_or(0); }
    // Shares of the total for the usage bar, each within 0 and 1; the measured part never exceeds
    // the used part. Both 0 without a total.
    double usedShare() const;
    double measuredShare() const;

    bool operator==(const StorageFigures&) const = default;
};

} // namespace sorvik
