#include "SorvikCore/Json.hpp"

namespace sorvik {

void to_json(Json& json, const Date& date) {
    json = date.secondsSinceReference;
}

void from_json(const Json& json, Date& date) {
    date = Date{json::decode<double>(json)};
}

void to_json(Json& json, const Uuid& id) {
    json = id.string();
}

void from_json(const Json& json, Uuid& id) {
    const auto parsed = Uuid::parse(json::decode<std::string>(json));
    if (!parsed)
        throw DecodingError("invalid UUID");
    id = *parsed;
}

namespace json {

void requireObject(const Json& value, std::string_view record) {
    if (!value.is_object())
        throw DecodingError(std::string(record) + ": expected an object");
}

Json parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw DecodingError(error.what());
    }
}

} // namespace json
} // namespace sorvik
