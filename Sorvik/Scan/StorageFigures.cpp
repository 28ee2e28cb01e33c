#include "Sorvik/Scan/StorageFigures.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <algorithm>

namespace sorvik {

namespace {

double share(std::int64_t part, std::optional<std::int64_t> total) {
    if (!total)
        return 0;
    return std::clamp(static_cast<double>(part) / static_cast<double>(*total), 0.0, 1.0);
}

} // namespace

StorageFigures StorageFigures::of(const ScanSession& session) {
    StorageFigures figures;
    figures.measured = session.summary.allocatedBytes;
    const auto& volume = session.volume;
    if (!volume || !volume->totalCapacity || *volume->totalCapacity < 1)
        return figures;
    figures.total = volume->totalCapacity;
    figures.available =
        volume->availableForImportantUsage ? volume->availableForImportantUsage : volume->availableCapacity;
    figures.used = volume->usedCapacity().value_or(0);
    figures.reserved = volume->reservedCapacity();
    const bool wholeDisk = PathUtilities::normalize(session.scope.rootURL) == "/";
    if (wholeDisk && figures.measured < figures.used)
        figures.unmeasured = figures.used - figures.measured;
    return figures;
}

double StorageFigures::usedShare() const {
    return share(used, total);
}

double StorageFigures::measuredShare() const {
    return std::min(share(measured, total), usedShare());
}

} // namespace sorvik
