// Helpers shared by every JSON form: strict and lenient field readers, absent values left out on
// write, dates as seconds since 2001 and identifiers in upper case.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/DecodingError.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace sorvik {

using Json = nlohmann::json;

void to_json(Json& json, const Date& date);
void from_json(const Json& json, Date& date);
void to_json(Json& json, const Uuid& id);
void from_json(const Json& json, Uuid& id);

namespace json {

// Fails unless the value is a JSON object.
void requireObject(const Json& value, std::string_view record);

// Reads a value of type T, refusing a value of another JSON type: numbers must fit T exactly,
// a whole-number type takes no fraction, a Boolean is not a number.
template <class T> T decode(const Json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw DecodingError("expected a Boolean");
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()) {
                const auto raw = value.get<std::uint64_t>();
                if (raw > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    throw DecodingError("number out of range");
                return static_cast<T>(raw);
            }
            const auto raw = value.get<std::int64_t>();
            if (raw < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (raw > 0 && static_cast<std::uint64_t>(raw) > std::numeric_limits<T>::max()))
                throw DecodingError("number out of range");
            return static_cast<T>(raw);
        }
        if (value.is_number_float()) {
            const double raw = value.get<double>();
            if (std::trunc(raw) != raw || raw < static_cast<double>(std::numeric_limits<T>::min()) ||
                raw >= std::ldexp(1.0, std::numeric_limits<T>::digits))
                throw DecodingError("expected a whole number");
            return static_cast<T>(raw);
        }
        throw DecodingError("expected a number");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            throw DecodingError("expected a number");
        const auto raw = value.get<T>();
        if (!std::isfinite(raw))
            throw DecodingError("expected a finite number");
        return raw;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            throw DecodingError("expected a text");
        return value.get<std::string>();
    } else {
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception& error) {
            throw DecodingError(error.what());
        }
    }
}

// A required key: missing, null or of the wrong type fails.
template <class T> T required(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw DecodingError("missing key \"" + std::string(key) + "\"");
    try {
        return decode<T>(*found);
    } catch (const DecodingError& error) {
        throw DecodingError("key \"" + std::string(key) + "\": " + error.what());
    }
}

// An optional key: missing or null reads as absent; a present value of the wrong type fails.
template <class T> std::optional<T> optional(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    return required<T>(object, key);
}

// A key of a lenient reader: missing or null gives the fallback; a present value of the wrong type fails.
template <class T> T valueOr(const Json& object, std::string_view key, T fallback) {
    auto value = optional<T>(object, key);
    return value ? std::move(*value) : std::move(fallback);
}

// Writes the value only when it is present.
template <class T> void putOptional(Json& object, std::string_view key, const std::optional<T>& value) {
    if (value)
        object[std::string(key)] = *value;
}

// Arrays and objects nested deeper than this are refused: copying, comparing and writing a value
// recurse once per level, and no form of ours comes near it.
inline constexpr std::size_t maximumDepth = 256;

// Parses JSON text. Every failure of the JSON library (syntax, invalid UTF-8, a number beyond the
// range of a double) and nesting beyond maximumDepth is a DecodingError.
Json parse(std::string_view text);

// The JSON text of a value, indented by `indent` spaces per level or on one line when negative.
// Texts that are not valid UTF-8 are written with each invalid sequence replaced by U+FFFD, so
// writing never fails; a byte sequence that must survive exactly takes a form of its own (a file
// URL, a database column).
std::string dump(const Json& value, int indent = -1);

} // namespace json
} // namespace sorvik
