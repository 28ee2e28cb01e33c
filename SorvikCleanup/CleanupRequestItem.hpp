// One item the user asked to clean up, with what the scan knew of it: its inode and birth time, the
// scanned folder, and the duplicate group it is a copy of. A value that never changes once made;
// its copies share one state, so a plan or a list of thousands copies pointers, not requests.
#pragma once

#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/Date.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class CleanupRequestItem {
public:
    // Normalises the scan root; takes the candidate's duplicate group when none is given.
    CleanupRequestItem(CleanupCandidate candidate, std::optional<std::uint64_t> expectedFileIdentifier,
                       std::string_view scanRootPath,
                       std::optional<std::string> duplicateGroupID = std::nullopt,
                       std::optional<std::int64_t> duplicateCopyCount = std::nullopt,
                       std::optional<Date> expectedBirthTime = std::nullopt);
    // A move copies, so that no request is ever left without its state.
    CleanupRequestItem(const CleanupRequestItem&) = default;
    CleanupRequestItem& operator=(const CleanupRequestItem&) = default;

    // The candidate's id.
    const std::string& id() const { return state_->candidate.id(); }
    const CleanupCandidate& candidate() const { return state_->candidate; }
    // The candidate's path, normalised: the path every rule judges.
    const std::string& path() const { return state_->path; }
    const std::optional<std::uint64_t>& expectedFileIdentifier() const {
        return state_->expectedFileIdentifier;
    }
    // The birth time the scan saw, when the file system records one.
    const std::optional<Date>& expectedBirthTime() const { return state_->expectedBirthTime; }
    const std::string& scanRootPath() const { return state_->scanRootPath; }
    const std::optional<std::string>& duplicateGroupID() const { return state_->duplicateGroupID; }
    const std::optional<std::int64_t>& duplicateCopyCount() const { return state_->duplicateCopyCount; }

    // Field by field; copies of one request are equal without a look at the fields.
    friend bool operator==(const CleanupRequestItem& a, const CleanupRequestItem& b) {
        return a.state_ == b.state_ || *a.state_ == *b.state_;
    }

private:
    struct State {
        CleanupCandidate candidate;
        std::string path;
        std::optional<std::uint64_t> expectedFileIdentifier;
        std::string scanRootPath;
        std::optional<std::string> duplicateGroupID;
        std::optional<std::int64_t> duplicateCopyCount;
        std::optional<Date> expectedBirthTime;

        friend bool operator==(const State&, const State&) = default;
    };

    // Never null.
    std::shared_ptr<const State> state_;
};

} // namespace sorvik
