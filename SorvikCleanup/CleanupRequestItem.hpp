// One item the user asked to clean up, with what the scan knew of it: its inode and birth time, the
// scanned folder, and the duplicate group it is a copy of.
#pragma once

#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/Date.hpp"

#include <cstdint>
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

    // The candidate's id.
    const std::string& id() const { return candidate_.id(); }
    const CleanupCandidate& candidate() const { return candidate_; }
    // The candidate's path, normalised: the path every rule judges.
    const std::string& path() const { return path_; }
    const std::optional<std::uint64_t>& expectedFileIdentifier() const { return expectedFileIdentifier_; }
    // The birth time the scan saw, when the file system records one.
    const std::optional<Date>& expectedBirthTime() const { return expectedBirthTime_; }
    const std::string& scanRootPath() const { return scanRootPath_; }
    const std::optional<std::string>& duplicateGroupID() const { return duplicateGroupID_; }
    const std::optional<std::int64_t>& duplicateCopyCount() const { return duplicateCopyCount_; }

    friend bool operator==(const CleanupRequestItem&, const CleanupRequestItem&) = default;

private:
    CleanupCandidate candidate_;
    std::string path_;
    std::optional<std::uint64_t> expectedFileIdentifier_;
    std::string scanRootPath_;
    std::optional<std::string> duplicateGroupID_;
    std::optional<std::int64_t> duplicateCopyCount_;
    std::optional<Date> expectedBirthTime_;
};

} // namespace sorvik
