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
    };
    struct Copy {
        // Shared by the group's rows; the copy is one of its copies.
        std::shared_ptr<const DuplicateGroup> group;
        DuplicateCopy copy;
        bool isKeeper = false;
        bool inReview = false;
    };
    struct Recommendation {
        std::string text;
    };

    std::variant<Header, Copy, Recommendation> value;
};

} // namespace sorvik
