/*
 * Checks how KnowledgeTrustPolicy turns "identifier:key" entries, comma-separated lists and raw
 * keys into its map of trusted keys. Keys are Base64 text in the first two forms and bytes in the
 * third, and have to be 32 bytes long. Entries that do not fit are left out without an error, so
 * the tests compare the whole resulting map.
 */
#include "SorvikCore/Base64.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

std::string keyBytes(char fill, std::size_t length = 32) {
    return std::string(length, fill);
}

std::string keyText(char fill, std::size_t length = 32) {
    return Base64::encoded(keyBytes(fill, length));
}

// Spaces and tabs around both parts are removed, but a space inside the key spoils it. Keys of 31
// and 33 bytes fall on either side of the required length.
TEST(KnowledgeTrustPolicyTests, EntriesAreParsedAndBadOnesDroppedSilently) {
    const auto policy = KnowledgeTrustPolicy::fromEntries({
        " \tprimary \t:\t " + keyText('a') + " ",
        "empty-key:",
        ":" + keyText('b'),
        "short:" + keyText('c', 31),
        "long:" + keyText('d', 33),
        "two:colons:" + keyText('e'),
        "spaced:" + keyText('f').insert(4, " "),
        "nocolon" + keyText('g'),
        "   :" + keyText('h'),
    });
    EXPECT_EQ(policy.trustedKeys(),
              (std::map<std::string, std::string>{{"primary", keyBytes('a')}, {"", keyBytes('h')}}));
}

TEST(KnowledgeTrustPolicyTests, LastEntryOfAnIdentifierWins) {
    const auto policy = KnowledgeTrustPolicy::fromEntries({"k:" + keyText('a'), "k:" + keyText('b')});
    EXPECT_EQ(policy.trustedKeys(), (std::map<std::string, std::string>{{"k", keyBytes('b')}}));
}

// Leading, doubled and trailing commas yield empty parts, which are skipped. An empty list equals
// the policy that trusts no key.
TEST(KnowledgeTrustPolicyTests, CommaSeparatedListDropsEmptyParts) {
    const auto policy =
        KnowledgeTrustPolicy::fromCommaSeparatedList(",a:" + keyText('a') + ",,b:" + keyText('b') + ",");
    EXPECT_EQ(policy, KnowledgeTrustPolicy::fromEntries({"a:" + keyText('a'), "b:" + keyText('b')}));
    EXPECT_EQ(KnowledgeTrustPolicy::fromCommaSeparatedList(""), KnowledgeTrustPolicy::untrusted());
}

TEST(KnowledgeTrustPolicyTests, RawKeysOfAnotherLengthAreDropped) {
    const auto policy =
        KnowledgeTrustPolicy::withTrustedKeys({{"good", keyBytes('a')}, {"bad", keyBytes('b', 31)}});
    EXPECT_EQ(policy.trustedKeys(), (std::map<std::string, std::string>{{"good", keyBytes('a')}}));
    EXPECT_TRUE(KnowledgeTrustPolicy::untrusted().trustedKeys().empty());
}

} // namespace
} // namespace sorvik
