// The scan engine's shape without its work: worker threads share a last-in-first-out stack of
// folders under one condition variable, each lists a folder and pushes its subfolders.
#pragma once

#include "SorvikScanner/FileSystemIdentity.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvik::bench {

struct Folder {
    std::string path;
    std::optional<FileSystemIdentity> identity;
};

// Lists one folder, adding its subfolders; gives the number of entries.
using ListFolder = std::function<std::int64_t(const Folder&, std::vector<Folder>&)>;

struct Walked {
    std::int64_t entries = 0;
    // Processor time of the workers, user and system: less disturbed than the elapsed time when
    // other programs share the processors.
    double processorSeconds = 0;
};

inline constexpr int walkThreads = 8;

// Walks a tree from its root on walkThreads threads.
Walked walk(const std::filesystem::path& root, const ListFolder& list);
// Walks the generated tree of GeneratedTree.hpp.
Walked walk(const ListFolder& list);

// Lists with bare getdents64 and statx calls that keep nothing.
std::int64_t listBare(const Folder& folder, std::vector<Folder>& found);

} // namespace sorvik::bench
