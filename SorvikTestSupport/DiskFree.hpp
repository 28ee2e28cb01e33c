// A volume's figures as df(1) prints them in bytes, to compare Sorvik's with the system's tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct DiskFree {
    std::int64_t size = 0;
    std::int64_t used = 0;
    std::int64_t available = 0;

    // `df -B1` of the volume holding `path`; none when df fails or prints something else.
    static std::optional<DiskFree> of(const std::string& path);
};

} // namespace sorvik
