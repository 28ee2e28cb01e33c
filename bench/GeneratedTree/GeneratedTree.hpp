// A tree of about 1,000,000 entries in the temporary folder: 100 folders of 100 folders, each of
// those holding 99 files. Generated once and reused by every benchmark that reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sorvik::bench {

inline constexpr int topFolders = 100;
inline constexpr int foldersEach = 100;
inline constexpr int filesEach = 99;
// 100 + 100 × 100 folders and 99 files in each of the 10,000 leaves.
inline constexpr std::int64_t entryCount =
    topFolders + topFolders * foldersEach + topFolders * foldersEach * filesEach;

std::filesystem::path treeRoot();
// Generates the tree on 8 threads unless a complete one is already there.
void prepareTree();

// The names and sizes the tree is made of, for a benchmark that builds the same tree in memory.
std::string topFolderName(int index);
std::string folderName(int index);
std::string fileName(int index);
std::int64_t fileSize(int index);

} // namespace sorvik::bench
