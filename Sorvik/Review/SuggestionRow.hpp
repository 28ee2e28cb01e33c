// One row of the suggestions list: the header of a group, or one candidate with what the screen
// needs beside it (whether the review holds it, and the copy count of its duplicate group). Rows
// hold what they show, so the list is drawn without reaching back into the controllers.
#pragma once

#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/SuggestionGroup.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

namespace sorvik {

struct SuggestionRow {
    struct Header {
        SuggestionGroup group = SuggestionGroup::safeCleanup;
        std::int64_t count = 0;
        std::int64_t bytes = 0;

        friend bool operator==(const Header&, const Header&) = default;
    };
    struct Candidate {
        // Shared with the suggestions' list it was read from, not copied.
        std::shared_ptr<const CleanupCandidate> candidate;
        bool inReview = false;
        // The distinct storages of the candidate's duplicate group, while the duplicates hold it.
        std::optional<std::int64_t> duplicateCopyCount;

        // Rows made again from another list show the same when their candidates are equal.
        friend bool operator==(const Candidate& row, const Candidate& other) {
            const bool sameCandidate =
                row.candidate == other.candidate ||
                (row.candidate && other.candidate && *row.candidate == *other.candidate);
            return sameCandidate && row.inReview == other.inReview &&
                   row.duplicateCopyCount == other.duplicateCopyCount;
        }
    };

    std::variant<Header, Candidate> value;

    friend bool operator==(const SuggestionRow&, const SuggestionRow&) = default;
};

} // namespace sorvik
