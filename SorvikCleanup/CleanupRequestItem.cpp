/*
 * Builds the single constant state that every copy of a request shares. Both paths are normalised
 * once here, so the accessors only hand out stored text.
 */
#include "SorvikCleanup/CleanupRequestItem.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <utility>

namespace sorvik {

CleanupRequestItem::CleanupRequestItem(CleanupCandidate candidate,
                                       std::optional<std::uint64_t> expectedFileIdentifier,
                                       std::string_view scanRootPath,
                                       std::optional<std::string> duplicateGroupID,
                                       std::optional<std::int64_t> duplicateCopyCount,
                                       std::optional<Date> expectedBirthTime) {
    // Read before the candidate is moved into the state below; afterwards it would be left in a
    // moved-from condition.
    auto path = PathUtilities::normalize(candidate.url());
    // A group given by the caller wins, even when the candidate carries a different one; with
    // neither, the field stays empty.
    if (!duplicateGroupID)
        duplicateGroupID = candidate.duplicateGroupID();
    state_ = std::make_shared<const State>(State{.candidate = std::move(candidate),
                                                 .path = std::move(path),
                                                 .expectedFileIdentifier = expectedFileIdentifier,
                                                 .scanRootPath = PathUtilities::normalize(scanRootPath),
                                                 .duplicateGroupID = std::move(duplicateGroupID),
                                                 .duplicateCopyCount = duplicateCopyCount,
                                                 .expectedBirthTime = expectedBirthTime});
}

} // namespace sorvik
