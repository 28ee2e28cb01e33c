// A file system image made inside a fixture and loop-mounted there, for tests that need what only
// a file system of its own shows (shared extents, a root reserve). When it cannot be had,
// `unavailable` says why: not root, no mkfs for the type, or mounting is not permitted. Unmounted
// when it goes.
#pragma once

#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvik {

class LoopVolume {
public:
    // Makes a sparse image of `size` bytes as "<name>.img" in the fixture with `mkfs` (the program
    // and its options; the image's path is added last) and mounts it on the folder "<name>".
    LoopVolume(const FixtureBuilder& fixture, const std::string& name, std::vector<std::string> mkfs,
               std::uintmax_t size);
    ~LoopVolume();
    LoopVolume(const LoopVolume&) = delete;
    LoopVolume& operator=(const LoopVolume&) = delete;

    const std::string& mountPoint() const { return mountPoint_; }

    std::string unavailable;

private:
    std::string mountPoint_;
    bool mounted_ = false;
};

} // namespace sorvik
