// The fuzz target of one record's JSON reader: any text is refused with a DecodingError or read,
// and what was read is written and read back to the same record.
#pragma once

#include "SorvikCore/Json.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <optional>

namespace sorvik::fuzz {

template <class Record> int readRecord(const std::uint8_t* data, std::size_t size) {
    std::optional<Record> record;
    try {
        record = json::decode<Record>(json::parse(text(data, size)));
    } catch (const DecodingError&) {
        return 0;
    }
    const auto again = json::decode<Record>(json::parse(json::dump(Json(*record))));
    require(again == *record, "a record read from JSON is written and read back unchanged");
    return 0;
}

} // namespace sorvik::fuzz
