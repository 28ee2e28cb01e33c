// A home-like tree of about 1,000,000 entries made by the project's tree generator: varied depths
// and names, caches, projects with their build outputs, hard links, symbolic links, odd names and
// one very deep chain. Generated once in the temporary folder and reused by every benchmark that
// reads it.
#pragma once

#include <filesystem>

namespace sorvik::bench {

inline constexpr int realisticEntries = 1'000'000;
inline constexpr int realisticSeed = 7;

std::filesystem::path realisticTreeRoot();
// Runs the generator (SORVIK_TREE_GENERATOR names it, else the shared tools beside the source
// tree) unless a complete tree is already there. Throws std::runtime_error when it fails.
void prepareRealisticTree();

} // namespace sorvik::bench
