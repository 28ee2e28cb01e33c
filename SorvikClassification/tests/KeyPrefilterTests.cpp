/*
 * Checks a filter that is fed keys one by one and then rules texts out by length and first byte
 * alone. A true answer means only that the text may be a key: gopher passes beside go.mod and
 * pom.xml, as it starts with g and its 6 bytes lie within their 6 to 7.
 */
#include "SorvikClassification/KeyPrefilter.hpp"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace sorvik {
namespace {

TEST(KeyPrefilter, NeverTurnsAwayAKeyAndTurnsAwayOthersByLengthOrFirstByte) {
    const struct {
        const char* label;
        std::vector<std::string_view> keys;
        std::string_view text;
        bool mayHold;
    } table[]{
        {"no keys", {}, "a", false},
        {"no keys, empty text", {}, "", false},
        {"a key", {"pom.xml", "go.mod"}, "pom.xml", true},
        {"the other key", {"pom.xml", "go.mod"}, "go.mod", true},
        {"same first byte and a length in range", {"pom.xml", "go.mod"}, "gopher", true},
        {"shorter than every key", {"pom.xml", "go.mod"}, "go", false},
        {"longer than every key", {"pom.xml", "go.mod"}, "pom.xml.bak", false},
        {"first byte of no key", {"pom.xml", "go.mod"}, "xom.xml", false},
        {"bytes past ASCII", {"\xc3\xa9t\xc3\xa9"}, "\xc3\xa9t\xc3\xa9", true},
        {"first byte past ASCII of no key", {"ete"}, "\xc3\xa9t", false},
        {"the empty key", {"db", ""}, "", true},
        {"empty text without the empty key", {"db"}, "", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        // Each row needs a new filter, since keys added for one row would widen the answers of the
        // next.
        KeyPrefilter filter;
        for (const auto key : row.keys)
            filter.add(key);
        EXPECT_EQ(filter.mayHold(row.text), row.mayHold);
    }
}

} // namespace
} // namespace sorvik
