#include "Sorvik/Cleanup/CleanupTexts.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <cstdint>
#include <numeric>

namespace sorvik::CleanupTexts {

namespace {

FormatArgument count(std::size_t number) {
    return static_cast<std::int64_t>(number);
}

FormatArgument size(std::int64_t bytes) {
    return DisplayFormat::bytes(bytes).toStdString();
}

} // namespace

QString operationSummary(const CleanupOperation& operation) {
    if (operation.isDryRun)
        return localized("Dry run · %lld items · %@", {operation.itemCount, size(operation.plannedBytes)});
    return localized("%lld items · %@ moved to Trash", {operation.itemCount, size(operation.movedBytes)});
}

QString dryRunSentence(const CleanupReport& report) {
    const auto bytes = std::accumulate(
        report.simulated.begin(), report.simulated.end(), std::int64_t{0},
        [](std::int64_t sum, const CleanupJournalEntry& entry) { return sum + entry.allocatedBytes; });
    return localized("Nothing was moved. If you confirm now, %lld items (%@) would be moved to the Trash and "
                     "%lld would be skipped.",
                     {count(report.simulated.size()), size(bytes),
                      count(report.skipped.size() + report.plannedSkips.size())});
}

QString recoverySentence(const JournalRecoveryReport& recovery) {
    return localized("%lld items were not moved. %lld items may have been moved — check the Trash. Details "
                     "are in History.",
                     {count(recovery.notMoved.size()), count(recovery.needsVerification.size())});
}

std::optional<QString> entryMessage(const CleanupJournalEntry& entry,
                                    const std::map<Uuid, QString>& restoreMessages) {
    if (const auto found = restoreMessages.find(entry.id); found != restoreMessages.end())
        return found->second;
    if (entry.message)
        return QString::fromStdString(*entry.message);
    return std::nullopt;
}

} // namespace sorvik::CleanupTexts
