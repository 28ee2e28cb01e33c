/*
 * Follows a failed listing from the system's error number to a ListingError and on to the kind of
 * issue reported for it. Several errors share one issue kind, so the way back is not unique. Only
 * the other-volume and I/O cases carry a payload, and it takes part in equality.
 */
#include "SorvikScanner/ListingError.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

namespace sorvik {
namespace {

using Case = ListingError::Case;
using Kind = ScanIssue::Kind;

TEST(ListingError, ErrorNumbersMapToTheirCases) {
    struct Row {
        int number;
        ListingError expected;
    };
    // EPERM and EACCES must stay apart: the first means privacy protection, the second plain
    // missing rights. Numbers without a case of their own, even 0, become an I/O error that keeps
    // the number.
    const std::vector<Row> rows{
        {EPERM, ListingError(Case::privacyProtected)},
        {ENOENT, ListingError(Case::notFound)},
        {EACCES, ListingError(Case::permissionDenied)},
        {ENOTDIR, ListingError(Case::notADirectory)},
        {ELOOP, ListingError(Case::symbolicLink)},
        {ENAMETOOLONG, ListingError(Case::pathTooLong)},
        {EIO, ListingError::io(EIO)},
        {EMFILE, ListingError::io(EMFILE)},
        {0, ListingError::io(0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ListingError::fromErrno(row.number), row.expected) << row.number;
}

TEST(ListingError, EveryCaseBecomesItsIssue) {
    struct Row {
        ListingError error;
        Kind kind;
        std::optional<std::string> detail;
    };
    // A path that is no directory, or whose identity changed, is reported as notFound like a
    // missing one. Only the I/O error has a detail text, which is the system's message for its
    // number.
    const std::vector<Row> rows{
        {ListingError::otherVolume({7, 9}), Kind::mountPointSkipped, std::nullopt},
        {ListingError::io(EIO), Kind::ioError, "Input/output error"},
        {ListingError(Case::permissionDenied), Kind::permissionDenied, std::nullopt},
        {ListingError(Case::privacyProtected), Kind::privacyProtected, std::nullopt},
        {ListingError(Case::notFound), Kind::notFound, std::nullopt},
        {ListingError(Case::notADirectory), Kind::notFound, std::nullopt},
        {ListingError(Case::symbolicLink), Kind::symbolicLinkNotFollowed, std::nullopt},
        {ListingError(Case::identityChanged), Kind::notFound, std::nullopt},
        {ListingError(Case::pathTooLong), Kind::pathTooLong, std::nullopt},
    };
    for (const auto& row : rows) {
        const auto name = listingErrorCaseTable.name(row.error.which());
        EXPECT_EQ(row.error.issueKind(), row.kind) << name;
        EXPECT_EQ(row.error.detail(), row.detail) << name;
    }
}

TEST(ListingError, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(ListingError::otherVolume({1, 2}), ListingError::otherVolume({1, 2}));
    // The device is the same and only the file number differs, so comparing devices alone would
    // fail here.
    EXPECT_NE(ListingError::otherVolume({1, 2}), ListingError::otherVolume({1, 3}));
    EXPECT_NE(ListingError::io(EIO), ListingError::io(ENOSPC));
    // Both cases map to the same issue kind, yet as errors they remain different.
    EXPECT_NE(ListingError(Case::notFound), ListingError(Case::notADirectory));
    EXPECT_EQ(ListingError::otherVolume({1, 2}).found(), (FileSystemIdentity{1, 2}));
    EXPECT_EQ(ListingError::io(EIO).errorNumber(), EIO);
}

} // namespace
} // namespace sorvik
