/*
 * Checks Base64 in both directions on known pairs, and that malformed text decodes to no value.
 */
#include "SorvikPersistence/Base64.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, KnownVectorsEncodeAndDecode) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(bytes(plain)), encoded);
        EXPECT_EQ(Base64::decode(encoded), bytes(plain)) << encoded;
    }
    // The bits 111110 111111 1111, filled up with two zeros, give 62, 63 and 60, so both symbols
    // of the alphabet are covered.
    EXPECT_EQ(Base64::encode({0xfb, 0xff}), "+/8=");
    EXPECT_EQ(Base64::decode("+/8="), (std::vector<std::uint8_t>{0xfb, 0xff}));
}

TEST(Base64, MalformedTextIsRefused) {
    // Covers wrong length, misplaced padding, whitespace and characters outside the alphabet,
    // among them the "-" of the URL variant.
    for (const auto* text : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zg==Zg==", "Z=g=", "A*==", "Zm9-"})
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
}

} // namespace
} // namespace sorvik
