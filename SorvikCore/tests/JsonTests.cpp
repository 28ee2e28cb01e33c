/*
 * Pins down the JSON layer that the other records build on: typed reading of keys, parsing of
 * text, writing, and the forms of dates and UUIDs. Reading is strict, and the refusals tested here
 * surface as one exception type, DecodingError, whether the text or a value is at fault. Writing
 * is lenient instead and replaces what cannot be expressed. The last test covers UUID parsing on
 * its own.
 */
#include "SorvikCore/Json.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace sorvik {
namespace {

TEST(Json, RequiredRefusesMissingNullAndWrongTypes) {
    const auto object = json::parse(R"({"n": 3, "f": 2.5, "s": "x", "b": true, "z": null, "neg": -1})");
    EXPECT_EQ(json::required<int>(object, "n"), 3);
    // A whole number may be read as a double. The other direction is allowed only without a
    // fraction: 2.5 is refused as an integer below, while 4.0 reads as 4.
    EXPECT_EQ(json::required<double>(object, "n"), 3.0);
    EXPECT_THROW(json::required<int>(object, "missing"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "z"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "s"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "f"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "b"), DecodingError);
    EXPECT_THROW(json::required<bool>(object, "n"), DecodingError);
    EXPECT_THROW(json::required<std::string>(object, "n"), DecodingError);
    EXPECT_THROW(json::required<std::uint32_t>(object, "neg"), DecodingError);
    // 256 is one above the largest 8-bit value. Out of range is an error and does not wrap around
    // to 0.
    EXPECT_THROW(json::required<std::uint8_t>(json::parse(R"({"v": 256})"), "v"), DecodingError);
    EXPECT_EQ(json::required<std::int64_t>(json::parse(R"({"v": 4.0})"), "v"), 4);
}

TEST(Json, OptionalAndLenientReadNullAsAbsentButRefuseWrongTypes) {
    const auto object = json::parse(R"({"z": null, "s": "x"})");
    EXPECT_FALSE(json::optional<int>(object, "z"));
    EXPECT_FALSE(json::optional<int>(object, "missing"));
    EXPECT_EQ(json::valueOr<int>(object, "missing", 7), 7);
    EXPECT_EQ(json::valueOr<int>(object, "z", 7), 7);
    // The fallback covers absence and null, not a value of the wrong type.
    EXPECT_THROW(json::valueOr<int>(object, "s", 7), DecodingError);
}

TEST(Json, AbsentOptionalsAreLeftOutOnWrite) {
    Json object = Json::object();
    json::putOptional(object, "absent", std::optional<int>{});
    json::putOptional(object, "present", std::optional<int>{5});
    EXPECT_EQ(object.dump(), R"({"present":5})");
}

TEST(Json, DatesAreSecondsSince2001AndUuidsUpperCase) {
    EXPECT_EQ(Json(Date{12.5}).dump(), "12.5");
    // A whole number is accepted as a date, and negative values are times before the reference
    // date.
    EXPECT_EQ(json::decode<Date>(Json(-3)), Date{-3});
    const auto id = Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(id);
    EXPECT_EQ(Json(*id).get<std::string>(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    // Lower-case input parses to the same value, but the written form is upper case.
    EXPECT_EQ(json::decode<Uuid>(Json("6BA7B810-9DAD-11D1-80B4-00C04FD430C8")), *id);
    EXPECT_THROW(json::decode<Uuid>(Json("not-a-uuid")), DecodingError);
    EXPECT_THROW(json::decode<Uuid>(Json(5)), DecodingError);
}

TEST(Json, EveryFailureOfTheParserIsADecodingError) {
    // Covers truncated and empty text, numbers too large for a double, non-finite names, invalid
    // or cut-off UTF-8, and a raw NUL in a string. The NUL text needs its explicit length of 5, or
    // the string would end at the NUL.
    const std::vector<std::string> texts{"{",         R"({"parentID":1e400})",
                                         "-1e400",    "[1e999999]",
                                         "NaN",       "Infinity",
                                         "-Infinity", "\"\xFF\"",
                                         "\"\xC3\"",  std::string("\"a\0b\"", 5),
                                         ""};
    for (const auto& text : texts)
        EXPECT_THROW(json::parse(text), DecodingError) << text;
}

TEST(Json, NestingIsBounded) {
    // Depth 3 gives "[[[]]]", valid JSON nested exactly that deep.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(json::parse(nested(json::maximumDepth)));
    EXPECT_THROW(json::parse(nested(json::maximumDepth + 1)), DecodingError);
    EXPECT_THROW(json::parse(nested(100'000)), DecodingError);
    // Unclosed braces this deep must also end in the same exception.
    EXPECT_THROW(json::parse(std::string(100'000, '{')), DecodingError);
    // Brackets inside strings, escaped quotes among them, are no nesting.
    const auto text = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    // 1000 brackets, one unescaped quote and 1000 braces make 2001 characters.
    EXPECT_EQ(json::parse(text)[0].get<std::string>().size(), 2001u);
}

TEST(Json, DuplicateKeysKeepTheLastValue) {
    EXPECT_EQ(json::required<int>(json::parse(R"({"n": 1, "n": 2})"), "n"), 2);
}

TEST(Json, NumbersMustBeFinite) {
    // A Json value can hold these although the parser refuses them as text, so decoding has to
    // check for itself.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(json::decode<double>(Json(bad)), DecodingError) << bad;
        EXPECT_THROW(json::decode<Date>(Json(bad)), DecodingError) << bad;
        EXPECT_THROW(json::decode<std::int64_t>(Json(bad)), DecodingError) << bad;
    }
    // The largest finite double is still accepted.
    EXPECT_EQ(json::decode<double>(Json(1.7976931348623157e308)), 1.7976931348623157e308);
}

TEST(Json, WritingReplacesInvalidUtf8AndNeverThrows) {
    // FF and FE each become one replacement character (EF BF BD), and so does the cut-off C3 at
    // the end. The valid C3 A9 stays. Keys are written in sorted order, so "list" comes first.
    const Json object = {{"name", "caf\xC3\xA9 \xFF\xFE tail \xC3"}, {"list", {"ok", "\x80"}}};
    EXPECT_EQ(json::dump(object),
              "{\"list\":[\"ok\",\"\xEF\xBF\xBD\"],\"name\":\"caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD tail "
              "\xEF\xBF\xBD\"}");
    EXPECT_EQ(json::dump(Json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
    // JSON has no notation for NaN, so it is written as null.
    EXPECT_EQ(json::dump(Json(std::numeric_limits<double>::quiet_NaN())), "null");
}

TEST(Json, AHundredMegabyteStringIsReadWhole) {
    const auto object = json::parse("{\"s\": \"" + std::string(100'000'000, 'a') + "\"}");
    EXPECT_EQ(json::required<std::string>(object, "s").size(), 100'000'000u);
    EXPECT_THROW(json::required<int>(object, "s"), DecodingError);
}

TEST(Uuid, ParsesOnlyTheGroupedForm) {
    // In turn: empty, no dashes, a digit outside hexadecimal, a wrong separator, and one character
    // too many.
    for (const char* bad : {"", "6BA7B8109DAD11D180B400C04FD430C8", "6BA7B810-9DAD-11D1-80B4-00C04FD430CG",
                            "6BA7B810-9DAD-11D1-80B4_00C04FD430C8", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8A"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    const auto random = Uuid::random();
    EXPECT_EQ(Uuid::parse(random.string()), random);
    EXPECT_NE(Uuid::random(), random);
    // Eight digits, a dash, four digits and a dash put the version digit at index 14; 4 marks a
    // random UUID.
    EXPECT_EQ(random.string()[14], '4');
}

} // namespace
} // namespace sorvik
