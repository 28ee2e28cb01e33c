/*
 * Builds the benchmark tree on disk once and keeps it in the temporary folder for later runs.
 * Threads share out the top folders, and a marker beside the tree, written last, tells later calls
 * to skip the work. Names and sizes depend on the index alone, so a tree built in memory can
 * match.
 */
#include "GeneratedTree/GeneratedTree.hpp"

#include "SorvikCore/UniqueFd.hpp"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sorvik::bench {

namespace fs = std::filesystem;

namespace {

fs::path completeMarker() {
    return fs::temp_directory_path() / "SorvikListingBench-1000000.complete";
}

void generateTop(const fs::path& top) {
    // Makes the root as well, which prepareTree has just removed.
    fs::create_directories(top);
    for (int folder = 0; folder < foldersEach; ++folder) {
        const auto leaf = top / folderName(folder);
        fs::create_directory(leaf);
        for (int file = 0; file < filesEach; ++file) {
            const auto path = leaf / fileName(file);
            const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            // Sets the length without writing any data.
            if (!fd || ::ftruncate(fd.get(), fileSize(file)) != 0)
                throw fs::filesystem_error("cannot create", path,
                                           std::error_code(errno, std::generic_category()));
        }
    }
}

} // namespace

fs::path treeRoot() {
    return fs::temp_directory_path() / "SorvikListingBench-1000000";
}

void prepareTree() {
    if (fs::exists(completeMarker()))
        return;
    std::cerr << "Generating " << entryCount << " entries in " << treeRoot() << "…\n";
    fs::remove_all(treeRoot());
    std::atomic<int> next = 0;
    std::vector<std::jthread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&] {
            // The atomic increment gives each top folder to one worker.
            for (int top = next++; top < topFolders; top = next++)
                generateTop(treeRoot() / topFolderName(top));
        });
    // Joins the threads, so the marker cannot appear while files are still being made.
    workers.clear();
    UniqueFd(::open(completeMarker().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

std::string topFolderName(int index) {
    return "top-" + std::to_string(index);
}

std::string folderName(int index) {
    return "folder " + std::to_string(index);
}

std::string fileName(int index) {
    // Index 3 gives file-3.data, index 4 file-4.txt.
    return "file-" + std::to_string(index) + (index % 3 ? ".txt" : ".data");
}

std::int64_t fileSize(int index) {
    // From 0 bytes to 3,626 for index 98.
    return index * 37;
}

} // namespace sorvik::bench
