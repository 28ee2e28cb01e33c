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

namespace {

// Whether arrays and objects nest deeper than the limit. Counts brackets outside strings, as the
// parser will see them; a text that is no JSON is left to the parser to refuse.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

Json parse(std::string_view text) {
    // The parser itself is iterative, but what is done with its result is not.
    if (nestsDeeperThan(text, maximumDepth))
        throw DecodingError("nested deeper than " + std::to_string(maximumDepth) + " levels");
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError(error.what());
    }
}

std::string dump(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace json
} // namespace sorvik
