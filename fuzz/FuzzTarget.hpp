// What every fuzz target shares: the entry point libFuzzer calls, and a way to stop with a message
// when a property of the reader under test does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace sorvik::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a crash would, so that libFuzzer keeps the input and a replay fails.
[[noreturn]] inline void fail(const char* property) {
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property) {
    if (!holds)
        fail(property);
}

} // namespace sorvik::fuzz
