// Expectations shared by the tests of JSON forms: the exact key set, the round trip, and refusal
// of damaged forms.
#pragma once

#include "SorvikCore/Json.hpp"

#include <gtest/gtest.h>
#include <set>
#include <span>
#include <string>

namespace sorvik {

inline std::set<std::string> keysOf(const Json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// Written with exactly these keys and read back equal, also through the text form.
template <class Record> void expectRoundTrip(const Record& record, const std::set<std::string>& keys) {
    const Json json = record;
    EXPECT_EQ(keysOf(json), keys);
    EXPECT_EQ(json::decode<Record>(json::parse(json.dump())), record);
}

// One damage done to a valid form: the key's value replaced, or the key removed when the value is
// null.
struct JsonFault {
    const char* key;
    Json value;
};

template <class Record> void expectFaultsRefused(const Json& valid, std::span<const JsonFault> faults) {
    for (const auto& fault : faults) {
        auto broken = valid;
        if (fault.value.is_null())
            broken.erase(fault.key);
        else
            broken[fault.key] = fault.value;
        EXPECT_THROW(json::decode<Record>(broken), DecodingError) << fault.key << " " << fault.value;
    }
}

} // namespace sorvik
