// One row of the duplicate groups' list: a group's header with its figures, one copy of the group
// (the keeper, or a copy with its Review checkbox), or the group's recommendation under its copies.
#pragma once

#include "SorvikCore/DuplicateGroup.hpp"

#include <cstdint>
#include <memory>
#include <variant>

namespace sorvik {

struct DuplicateRow {
    struct Header {
        std::string name;
        std::int64_t copies = 0;
        std::int64_t totalBytes = 0;
        std::int64_t reclaimableBytes = 0;

        friend bool operator==(const Header&, const Header&) = default;
    };
    struct Copy {
        // Shared by the group's rows; the copy is one of its copies.
        std::shared_ptr<const DuplicateGroup> group;
        DuplicateCopy copy;
        bool isKeeper = false;
        bool inReview = false;

        // Rows made again from the same groups show the same.
        friend bool operator==(const Copy& copy, const Copy& other) {
            const bool sameGroup =
                copy.group == other.group || (copy.group && other.group && *copy.group == *other.group);
            return sameGroup && copy.copy == other.copy && copy.isKeeper == other.isKeeper &&
                   copy.inReview == other.inReview;
        }
    };
    struct Recommendation {
        std::string text;

        friend bool operator==(const Recommendation&, const Recommendation&) = default;
    };

    std::variant<Header, Copy, Recommendation> value;

    friend bool operator==(const DuplicateRow&, const DuplicateRow&) = default;
};

} // namespace sorvik
