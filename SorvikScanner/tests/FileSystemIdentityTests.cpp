/*
 * Pins how a device and file number pair behaves as a value: its JSON form keeps all 64 bits,
 * decoding is strict about its two keys, and equality and hashing use both numbers.
 */
#include "SorvikScanner/FileSystemIdentity.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

TEST(FileSystemIdentity, JsonKeepsBoth64BitValues) {
    // Both numbers lie above 9223372036854775807, the signed 64-bit maximum, and need more digits
    // than a double holds, so a detour through either type would change them.
    const FileSystemIdentity identity{0xFFFF'FFFF'FFFF'FFFEull, 0x8000'0000'0000'0001ull};
    const Json json = identity;
    EXPECT_EQ(json, Json::parse(R"({"device":18446744073709551614,"fileIdentifier":9223372036854775809})"));
    EXPECT_EQ(json.get<FileSystemIdentity>(), identity);
}

TEST(FileSystemIdentity, ReadingIgnoresOtherKeysAndRefusesMissingOrWrongValues) {
    EXPECT_EQ(Json::parse(R"({"device":3,"fileIdentifier":4,"extra":"x"})").get<FileSystemIdentity>(),
              (FileSystemIdentity{3, 4}));
    for (const auto* text :
         {R"({"device":3})", R"({"fileIdentifier":4})", R"({"device":-1,"fileIdentifier":4})",
          R"({"device":"3","fileIdentifier":4})", R"([3,4])"})
        EXPECT_THROW(Json::parse(text).get<FileSystemIdentity>(), DecodingError) << text;
}

TEST(FileSystemIdentity, EqualityAndHashingUseBothFields) {
    // The repeated {1, 2} collapses, so three entries leave two.
    const std::unordered_set<FileSystemIdentity> set{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains({2, 1}));
    EXPECT_FALSE(set.contains({1, 1}));
}

} // namespace
} // namespace sorvik
