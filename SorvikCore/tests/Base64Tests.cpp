/*
 * Tests Base64 writing and strict reading with fixed pairs used in both directions, with all 256
 * byte values, and with malformed texts that must give no value.
 */
#include "SorvikCore/Base64.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(Base64, KnownVectors) {
    // The last pair reaches both special characters: FB FF splits into the six-bit groups 62, 63
    // and 60, written "+/8" and one pad. A zero byte would end these C strings, so the round trip
    // below covers it.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::encoded(bytes), text);
        EXPECT_EQ(Base64::decoded(text), bytes) << text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    EXPECT_EQ(Base64::decoded(Base64::encoded(bytes)), bytes);
}

TEST(Base64, StrictReadingRefusesSloppyText) {
    for (const char* text :
         {"Zg", "Zg=", "Zg===", "Z===", "====", "Zm9v\n", " Zm9v", "Zm 9", "Zm 9v", "Zm9v YmFy", "Zm-v",
          "Zm_v", "Zm9-", "A*==", "Z=m9", "Z=g=", "Zg==Zg==", "Zm9vYmFy\r\n"}) {
        EXPECT_FALSE(Base64::decoded(text)) << text;
    }
}

} // namespace
} // namespace sorvik
