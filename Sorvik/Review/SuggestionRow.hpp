// One row of the suggestions list: the header of a group, or one candidate with what the screen
// needs beside it (whether the review holds it, and the copy count of its duplicate group). Rows
// hold what they show, so the list is drawn without reaching back into the controllers.
#pragma once

#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/SuggestionGroup.hpp"

#include <cstdint>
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
        CleanupCandidate candidate;
        bool inReview = false;
        // The distinct storages of the candidate's duplicate group, while the duplicates hold it.
        std::optional<std::int64_t> duplicateCopyCount;

        friend bool operator==(const Candidate&, const Candidate&) = default;
    };

    std::variant<Header, Candidate> value;

    friend bool operator==(const SuggestionRow&, const SuggestionRow&) = default;
};

} // namespace sorvik
