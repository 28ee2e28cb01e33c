/*
 * Checks a cache of file hash records keyed by exact path: a batch is saved, and lookups return a
 * map with just the requested paths that were found.
 */
#include "SorvikCore/InMemoryFileHashCache.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(InMemoryFileHashCache, LoadsTheRecordsOfTheGivenPathsOnly) {
    InMemoryFileHashCache cache;
    EXPECT_TRUE(cache.loadRecords(std::vector<std::string>{"/a"}).empty());
    const FileHashRecord first{"/a", 1, 10, 5.0, "p1", std::nullopt};
    const FileHashRecord replaced{"/b", 2, 20, 6.0, "p2", std::nullopt};
    // Same path as the record before it in the batch, so the later one must win.
    const FileHashRecord latest{"/b", 2, 20, 6.0, "p2", "f2"};
    cache.saveRecords(std::vector{first, replaced, latest});

    const auto found = cache.loadRecords(std::vector<std::string>{"/b", "/missing", "/B", "/b/"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at("/b"), latest);
    EXPECT_TRUE(cache.loadRecords({}).empty());
    EXPECT_EQ(cache.loadRecords(std::vector<std::string>{"/a", "/b"}).size(), 2u);
}

} // namespace
} // namespace sorvik
