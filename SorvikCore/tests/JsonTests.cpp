#include "SorvikCore/Json.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(Json, RequiredRefusesMissingNullAndWrongTypes) {
    const auto object = json::parse(R"({"n": 3, "f": 2.5, "s": "x", "b": true, "z": null, "neg": -1})");
    EXPECT_EQ(json::required<int>(object, "n"), 3);
    EXPECT_EQ(json::required<double>(object, "n"), 3.0);
    EXPECT_THROW(json::required<int>(object, "missing"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "z"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "s"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "f"), DecodingError);
    EXPECT_THROW(json::required<int>(object, "b"), DecodingError);
    EXPECT_THROW(json::required<bool>(object, "n"), DecodingError);
    EXPECT_THROW(json::required<std::string>(object, "n"), DecodingError);
    EXPECT_THROW(json::required<std::uint32_t>(object, "neg"), DecodingError);
    EXPECT_THROW(json::required<std::uint8_t>(json::parse(R"({"v": 256})"), "v"), DecodingError);
    EXPECT_EQ(json::required<std::int64_t>(json::parse(R"({"v": 4.0})"), "v"), 4);
}

TEST(Json, OptionalAndLenientReadNullAsAbsentButRefuseWrongTypes) {
    const auto object = json::parse(R"({"z": null, "s": "x"})");
    EXPECT_FALSE(json::optional<int>(object, "z"));
    EXPECT_FALSE(json::optional<int>(object, "missing"));
    EXPECT_EQ(json::valueOr<int>(object, "missing", 7), 7);
    EXPECT_EQ(json::valueOr<int>(object, "z", 7), 7);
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
    EXPECT_EQ(json::decode<Date>(Json(-3)), Date{-3});
    const auto id = Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(id);
    EXPECT_EQ(Json(*id).get<std::string>(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(json::decode<Uuid>(Json("6BA7B810-9DAD-11D1-80B4-00C04FD430C8")), *id);
    EXPECT_THROW(json::decode<Uuid>(Json("not-a-uuid")), DecodingError);
    EXPECT_THROW(json::decode<Uuid>(Json(5)), DecodingError);
}

TEST(Json, SyntaxErrorsAreDecodingErrors) {
    EXPECT_THROW(json::parse("{"), DecodingError);
}

TEST(Uuid, ParsesOnlyTheGroupedForm) {
    for (const char* bad : {"", "6BA7B8109DAD11D180B400C04FD430C8", "6BA7B810-9DAD-11D1-80B4-00C04FD430CG",
                            "6BA7B810-9DAD-11D1-80B4_00C04FD430C8", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8A"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    const auto random = Uuid::random();
    EXPECT_EQ(Uuid::parse(random.string()), random);
    EXPECT_NE(Uuid::random(), random);
    EXPECT_EQ(random.string()[14], '4');
}

} // namespace
} // namespace sorvik
