// The generated tree the scanning benchmarks walk: about 1,000,000 entries laid out like a home
// folder's bulk (100 folders of 100 folders of 99 files), made once in the temporary folder and
// reused by later runs.
#pragma once

#include "SorvikCore/UniqueFd.hpp"

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sorvik::bench {

namespace fs = std::filesystem;

constexpr int topFolders = 100;
constexpr int foldersEach = 100;
constexpr int filesEach = 99;
constexpr int threadCount = 8;
// 100 + 100 × 100 folders and 99 files in each of the 10,000 leaves.
constexpr std::int64_t entryCount =
    topFolders + topFolders * foldersEach + topFolders * foldersEach * filesEach;

inline fs::path treeRoot() {
    return fs::temp_directory_path() / "SorvikListingBench-1000000";
}

inline fs::path completeMarker() {
    return fs::temp_directory_path() / "SorvikListingBench-1000000.complete";
}

inline void generateTop(const fs::path& top) {
    fs::create_directories(top);
    for (int folder = 0; folder < foldersEach; ++folder) {
        const auto leaf = top / ("folder " + std::to_string(folder));
        fs::create_directory(leaf);
        for (int file = 0; file < filesEach; ++file) {
            const auto path = leaf / ("file-" + std::to_string(file) + (file % 3 ? ".txt" : ".data"));
            const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            if (!fd || ::ftruncate(fd.get(), file * 37) != 0)
                throw fs::filesystem_error("cannot create", path,
                                           std::error_code(errno, std::generic_category()));
        }
    }
}

// Generates the tree unless a complete one is already there.
inline void prepareTree() {
    if (fs::exists(completeMarker()))
        return;
    std::cerr << "Generating " << entryCount << " entries in " << treeRoot() << "…\n";
    fs::remove_all(treeRoot());
    std::atomic<int> next = 0;
    std::vector<std::jthread> workers;
    for (int t = 0; t < threadCount; ++t)
        workers.emplace_back([&] {
            for (int top = next++; top < topFolders; top = next++)
                generateTop(treeRoot() / ("top-" + std::to_string(top)));
        });
    workers.clear();
    UniqueFd(::open(completeMarker().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

} // namespace sorvik::bench
