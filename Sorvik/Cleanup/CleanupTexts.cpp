/*
 * Puts the results of cleanups into localized sentences: a summary line, a note on journal entries
 * that were lost, and the outcome of a dry run or a recovery. The functions keep no state and work
 * from their arguments. lostItems decides whether there is a loss to report and how large it is,
 * and lostEntriesNote words that number. An empty optional means that a value is not known or that
 * there is nothing to tell, which is different from zero.
 */
#include "Sorvik/Cleanup/CleanupTexts.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <numeric>

namespace sorvik::CleanupTexts {

namespace {

// The %lld in the templates stands for a signed 64-bit number, so unsigned container sizes are
// converted first.
FormatArgument count(std::size_t number) {
    return static_cast<std::int64_t>(number);
}

FormatArgument size(std::int64_t bytes) {
    return DisplayFormat::bytes(bytes).toStdString();
}

} // namespace

QString operationSummary(const CleanupOperation& operation, std::optional<std::int64_t> movedItems) {
    const auto items = operation.itemCount;
    // A dry run is handled before the state is looked at, and it shows the planned bytes, since it
    // moves nothing.
    if (operation.isDryRun)
        return localizedPlural(items, "Dry run · %lld item · %@", "Dry run · %lld items · %@",
                               {items, size(operation.plannedBytes)});
    const auto moved = size(operation.movedBytes);
    // For a run that was interrupted or cancelled, itemCount is not the number moved, so it must
    // not stand beside the moved size unexplained; the two wordings below deal with that.
    if (operation.state != CleanupOperationState::interrupted &&
        operation.state != CleanupOperationState::cancelled)
        return localizedPlural(items, "%lld item · %@ moved to Trash", "%lld items · %@ moved to Trash",
                               {items, moved});
    // Without a count of moved items, the total is called planned, so that it is not read as the
    // number moved.
    if (!movedItems)
        return localizedPlural(items, "%lld item planned · %@ moved to Trash",
                               "%lld items planned · %@ moved to Trash", {items, moved});
    // The plural form follows the total and not the moved count: 2 moved of 5 gives "2 of 5
    // items", and 0 of 1 gives "0 of 1 item".
    return localizedPlural(items, "%lld of %lld item · %@ moved to Trash",
                           "%lld of %lld items · %@ moved to Trash", {*movedItems, items, moved});
}

// Counts only the entries handed in, so an entry that could not be read is missing from the
// result.
std::int64_t movedItems(const std::vector<CleanupJournalEntry>& entries) {
    return std::ranges::count_if(entries, &CleanupJournalEntry::reachedTrash);
}

// Works out how many entries are missing, and gives a number only where the state makes a loss
// certain enough. With 10 items and 7 entries read, a completed run gives 3; one completed with
// issues gives 3 only if rowsLost is set; a cancelled or interrupted one gives nothing. If none
// were read but bytes were moved, all three cases give 10. A number returned is at least 1,
// because count >= items has already left.
std::optional<std::int64_t> lostItems(const CleanupOperation& operation, std::size_t read, bool rowsLost) {
    using State = CleanupOperationState;
    const auto items = operation.itemCount;
    const auto count = static_cast<std::int64_t>(read);
    if (operation.isDryRun || count >= items)
        return std::nullopt;
    // Every item it moved had an entry.
    const bool movedWithoutEntries = count == 0 && operation.movedBytes > 0;
    switch (operation.state) {
    case State::completed:
        return items - count;
    // Fewer entries than items is no proof here, so a further sign of loss is needed: rows known
    // to be lost, or bytes moved with no entry to show for them.
    case State::completedWithIssues:
        if (rowsLost || movedWithoutEntries)
            return items - count;
        return std::nullopt;
    // Once a single entry has been read, the shortfall is not reported, even with rowsLost set: a
    // run that stopped early may not have reached the other items.
    case State::cancelled:
    case State::interrupted:
        if (count == 0 && (rowsLost || movedWithoutEntries))
            return items - count;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Expects a loss that lostItems has found, so lost lies between 1 and itemCount.
QString lostEntriesNote(const CleanupOperation& operation, std::int64_t lost) {
    const auto items = operation.itemCount;
    // Only a completed run is known to have moved every item.
    const bool allMoved = operation.state == CleanupOperationState::completed;
    // A single item gets a sentence without numbers, which avoids wording such as "0 of 1".
    if (items == 1)
        return allMoved ? localized("The item of this cleanup could not be read after the database was "
                                    "damaged; it is in the Trash, where the file manager can put it back.")
                        : localized("The item of this cleanup could not be read after the database was "
                                    "damaged; if it was moved, it is in the Trash, where the file manager "
                                    "can put it back.");
    // The order matches the placeholders: read, total, lost. With 10 items and 3 lost it reads "7
    // of 10 items" and "the other 3", and the plural form is chosen by the 3.
    const std::vector<FormatArgument> counts{items - lost, items, lost};
    if (allMoved)
        return localizedPlural(lost,
                               "%lld of %lld items could be read after the database was damaged; the other "
                               "%lld is in the Trash, where the file manager can put it back.",
                               "%lld of %lld items could be read after the database was damaged; the other "
                               "%lld are in the Trash, where the file manager can put them back.",
                               counts);
    return localizedPlural(lost,
                           "%lld of %lld items could be read after the database was damaged; if the other "
                           "%lld item was moved, it is in the Trash, where the file manager can put it back.",
                           "%lld of %lld items could be read after the database was damaged; those of the "
                           "other %lld that were moved are in the Trash, where the file manager can put "
                           "them back.",
                           counts);
}

QString dryRunSentence(const CleanupReport& report) {
    // The start value is 64 bits wide on purpose: std::accumulate keeps its sum in that type, and
    // a plain 0 would cut large totals down to int.
    const auto bytes = std::accumulate(
        report.simulated.begin(), report.simulated.end(), std::int64_t{0},
        [](std::int64_t sum, const CleanupJournalEntry& entry) { return sum + entry.allocatedBytes; });
    const auto simulated = static_cast<std::int64_t>(report.simulated.size());
    // Items skipped during the run and those the plan had already left out are added together: 1
    // and 2 give "3 would be skipped".
    return localizedPlural(
        simulated,
        "Nothing was moved. If you confirm now, %lld item (%@) would be moved to the Trash "
        "and %lld would be skipped.",
        "Nothing was moved. If you confirm now, %lld items (%@) would be moved to the Trash "
        "and %lld would be skipped.",
        {simulated, size(bytes), count(report.skipped.size() + report.plannedSkips.size())});
}

QString recoverySentence(const JournalRecoveryReport& recovery) {
    // Counts, each with its own noun: a sentence for each, in the form of its count.
    const auto notMoved = static_cast<std::int64_t>(recovery.notMoved.size());
    const auto unsure = static_cast<std::int64_t>(recovery.needsVerification.size());
    QStringList sentences;
    // Groups with a count of zero are left out, so an empty report yields only the pointer to
    // History. With 2 not moved and 1 unsure, the text has two sentences and then that pointer.
    if (notMoved > 0)
        sentences << localizedPlural(notMoved, "%lld item was not moved.", "%lld items were not moved.",
                                     {notMoved});
    if (unsure > 0)
        sentences << localizedPlural(unsure, "%lld item may have been moved — check the Trash.",
                                     "%lld items may have been moved — check the Trash.", {unsure});
    if (const auto astray = static_cast<std::int64_t>(recovery.putBackUnconfirmed.size()); astray > 0)
        sentences << localizedPlural(
            astray, "%lld item is neither in the Trash nor at its original location — check both.",
            "%lld items are neither in the Trash nor at their original locations — check both.", {astray});
    sentences << localized("Details are in History.");
    return sentences.join(' ');
}

// A message from restoreMessages takes precedence over the one stored in the entry, even if it is
// an empty string, since only its presence in the map is tested.
std::optional<QString> entryMessage(const CleanupJournalEntry& entry,
                                    const std::map<Uuid, QString>& restoreMessages) {
    if (const auto found = restoreMessages.find(entry.id); found != restoreMessages.end())
        return found->second;
    if (entry.message)
        return QString::fromStdString(*entry.message);
    return std::nullopt;
}

} // namespace sorvik::CleanupTexts
