#include "SorvikCleanup/CleanupRequestItem.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <utility>

namespace sorvik {

CleanupRequestItem::CleanupRequestItem(CleanupCandidate candidate,
                                       std::optional<std::uint64_t> expectedFileIdentifier,
                                       std::string_view scanRootPath,
                                       std::optional<std::string> duplicateGroupID,
                                       std::optional<std::int64_t> duplicateCopyCount,
                                       std::optional<Date> expectedBirthTime)
    : candidate_(std::move(candidate)), path_(PathUtilities::normalize(candidate_.url())),
      expectedFileIdentifier_(expectedFileIdentifier), scanRootPath_(PathUtilities::normalize(scanRootPath)),
      duplicateGroupID_(duplicateGroupID ? std::move(duplicateGroupID) : candidate_.duplicateGroupID()),
      duplicateCopyCount_(duplicateCopyCount), expectedBirthTime_(expectedBirthTime) {}

} // namespace sorvik
