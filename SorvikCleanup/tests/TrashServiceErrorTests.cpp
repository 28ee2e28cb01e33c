/*
 * Checks the messages of TrashServiceError and how other errors become one. An errno is mapped by
 * fromErrno, and from takes a captured exception and sorts it by type: its own type, a
 * system_error, another standard exception, or something else. What fits no named case becomes
 * failed, which carries a text of its own.
 */
#include "SorvikCleanup/TrashServiceError.hpp"

#include <cerrno>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <system_error>

namespace sorvik {
namespace {

using Case = TrashServiceError::Case;

TEST(TrashServiceError, TextsOfEveryCase) {
    // The failed case shows the text it was given; the others have fixed wording that tells the
    // user what happened to the item.
    const std::pair<TrashServiceError, const char*> rows[] = {
        {TrashServiceError::failed("Disk quota exceeded"), "Disk quota exceeded"},
        {TrashServiceError(Case::destinationExists),
         "Something already exists at the original location, so the item was left in the Trash."},
        {TrashServiceError(Case::originalFolderMissing),
         "The original folder no longer exists. Drag the item out of the Trash to a new location instead."},
        {TrashServiceError(Case::itemMissingFromTrash),
         "The item is no longer in the Trash. It may have been restored already or the Trash was emptied."},
        {TrashServiceError(Case::unsupportedVolume), "This disk does not support the Trash. Sorvik never "
                                                     "deletes permanently, so the item was left in place."},
        {TrashServiceError(Case::permissionDenied),
         "Sorvik does not have permission to move this item. It may belong "
         "to another user or be outside the folders you granted access to."},
        {TrashServiceError(Case::locked), "The item is locked or in use."},
        {TrashServiceError(Case::mountPoint),
         "This item is a mounted volume. Sorvik never moves a mounted volume, so it was left in place."},
    };
    for (const auto& [error, text] : rows)
        EXPECT_EQ(error.errorDescription(), text);
    // Equality covers the text as well as the case: two failed errors with different texts differ.
    EXPECT_EQ(TrashServiceError::failed("a"), TrashServiceError::failed("a"));
    EXPECT_FALSE(TrashServiceError::failed("a") == TrashServiceError::failed("b"));
    EXPECT_FALSE(TrashServiceError(Case::locked) == TrashServiceError(Case::permissionDenied));
}

TEST(TrashServiceError, ErrorNumbersByName) {
    // Several numbers share a case: a read-only file system counts as a lack of permission, and a
    // busy program file as locked. EIO stands for the numbers with no case of their own.
    const std::pair<int, Case> rows[] = {
        {EPERM, Case::permissionDenied},
        {EACCES, Case::permissionDenied},
        {EROFS, Case::permissionDenied},
        {EBUSY, Case::locked},
        {ETXTBSY, Case::locked},
        {EEXIST, Case::destinationExists},
        {ENOTEMPTY, Case::destinationExists},
        {ENOENT, Case::itemMissingFromTrash},
        {EXDEV, Case::unsupportedVolume},
        {EIO, Case::failed},
    };
    // Both routes must agree for a number: given directly, and wrapped in a system_error as a
    // throwing call would deliver it.
    for (const auto& [number, expected] : rows) {
        EXPECT_EQ(TrashServiceError::fromErrno(number).which(), expected) << number;
        const auto mapped = TrashServiceError::from(
            std::make_exception_ptr(std::system_error(number, std::generic_category(), "rename")));
        EXPECT_EQ(mapped.which(), expected) << number;
    }
    // For a number without a case, the system's own description becomes the text.
    EXPECT_EQ(TrashServiceError::fromErrno(EIO).errorDescription(), std::strerror(EIO));
}

TEST(TrashServiceError, MappingOfOtherErrors) {
    const TrashServiceError locked(Case::locked);
    // An error that already has the right type passes through unchanged, so mapping twice does no
    // harm.
    EXPECT_EQ(TrashServiceError::from(std::make_exception_ptr(locked)), locked);
    // For another standard exception, the text of what() is kept.
    EXPECT_EQ(TrashServiceError::from(std::make_exception_ptr(std::runtime_error("odd"))),
              TrashServiceError::failed("odd"));
    // An int is no std::exception and offers no text, so the test looks at the case alone.
    EXPECT_EQ(TrashServiceError::from(std::make_exception_ptr(42)).which(), Case::failed);
    // The code of this system_error belongs to the future category. Its number is not an errno, so
    // looking it up as one could pick an unrelated case.
    const auto foreign =
        std::make_exception_ptr(std::system_error(std::make_error_code(std::future_errc::no_state)));
    EXPECT_EQ(TrashServiceError::from(foreign).which(), Case::failed);
}

} // namespace
} // namespace sorvik
