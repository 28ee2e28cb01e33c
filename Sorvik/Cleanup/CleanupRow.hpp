// One row of the cleanup screens' lists: a section heading, an item the review will move or skip,
// a journal entry, or one of the plan's skips in a result. Rows hold what they show, so a list is
// drawn without reaching back into the controller.
#pragma once

#include "Sorvik/Cleanup/CleanupMark.hpp"
#include "SorvikCleanup/PlannedCleanupItem.hpp"
#include "SorvikCleanup/SkippedCleanupItem.hpp"
#include "SorvikCore/CleanupJournalEntry.hpp"

#include <QString>
#include <optional>
#include <variant>

namespace sorvik {

struct CleanupRow {
    struct Heading {
        QString text;
        // A heading below other rows keeps the sections' distance from them.
        bool first = true;

        friend bool operator==(const Heading&, const Heading&) = default;
    };
    // Drawn as a card with its remove button.
    struct Planned {
        PlannedCleanupItem item;

        friend bool operator==(const Planned&, const Planned&) = default;
    };
    // Drawn as a card; an item skipped as not confirmed carries its high-risk toggle.
    struct Skipped {
        SkippedCleanupItem item;
        bool confirmed = false;

        friend bool operator==(const Skipped&, const Skipped&) = default;
    };
    // A journal entry with its "Put Back" button while the item lies in the Trash.
    struct Entry {
        CleanupJournalEntry entry;
        CleanupMark mark;
        std::optional<QString> message;
        // Ruled off from the next row, as the history lists entries.
        bool divider = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // One line: the plan's own skip, which has no journal entry.
    struct PlannedSkip {
        SkippedCleanupItem item;

        friend bool operator==(const PlannedSkip&, const PlannedSkip&) = default;
    };

    std::variant<Heading, Planned, Skipped, Entry, PlannedSkip> value;

    friend bool operator==(const CleanupRow&, const CleanupRow&) = default;
};

} // namespace sorvik
