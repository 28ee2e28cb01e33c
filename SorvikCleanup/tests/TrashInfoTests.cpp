/*
 * Checks the text of a .trashinfo file: the path percent-encoded byte by byte, and the deletion
 * date written in local time, which the test controls through TZ.
 */
#include "SorvikCleanup/TrashInfo.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(TrashInfo, PercentEncodesEveryByteButTheSafeOnes) {
    EXPECT_EQ(TrashInfo::percentEncoded("/home/me/a-b_c.d~e"), "/home/me/a-b_c.d~e");
    EXPECT_EQ(TrashInfo::percentEncoded("/x/with space"), "/x/with%20space");
    EXPECT_EQ(TrashInfo::percentEncoded("/x/new\nline"), "/x/new%0Aline");
    EXPECT_EQ(TrashInfo::percentEncoded("/x/caf\xC3\xA9"), "/x/caf%C3%A9");
    EXPECT_EQ(TrashInfo::percentEncoded("/x/latin\xE9"), "/x/latin%E9");
    // The percent sign is encoded as well, as %25, so that a literal one cannot be taken for the
    // start of an escape.
    EXPECT_EQ(TrashInfo::percentEncoded("/x/100%&?#="), "/x/100%25%26%3F%23%3D");
}

TEST(TrashInfo, ContentsWithLocalDeletionDate) {
    const char* previous = std::getenv("TZ");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 86400 + 3661 seconds is one day, one hour, one minute and one second after the epoch.
    EXPECT_EQ(TrashInfo::contents("/a b", 86400 + 3661),
              "[Trash Info]\nPath=/a%20b\nDeletionDate=1970-01-02T01:01:01\n");
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // Berlin was one hour ahead of UTC in January 1970, so second 0 reads 01:00:00.
    EXPECT_EQ(TrashInfo::contents("x", 0), "[Trash Info]\nPath=x\nDeletionDate=1970-01-01T01:00:00\n");
    if (previous)
        ::setenv("TZ", previous, 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace sorvik
