// Decides how many bytes a listed entry adds to a scan: a file with several hard links occupies its
// space once, so only the first of its links met in a run counts, on whichever thread meets it.
#pragma once

#include "SorvikScanner/FileSystemIdentity.hpp"
#include "SorvikScanner/RawEntry.hpp"

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace sorvik {

// One per scan run, shared by its worker threads; its lock is a leaf lock.
class SizeCalculator {
public:
    struct Contribution {
        std::int64_t logical = 0;
        std::int64_t allocated = 0;
        // A regular file with two or more links.
        bool isHardLinked = false;
        // Another link of the same file was counted before in this run; adds nothing.
        bool isAdditionalLink = false;

        friend bool operator==(const Contribution&, const Contribution&) = default;
    };

    // Only regular files with two or more links take the lock; every other entry adds its own sizes.
    Contribution contribution(const RawEntry& entry);

private:
    std::mutex lock_;
    std::unordered_set<FileSystemIdentity> seenLinkedFiles_;
};

} // namespace sorvik
