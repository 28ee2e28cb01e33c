/*
 * Checks an in-memory store that maps path strings to byte blobs: one test walks through setting,
 * replacing and removing, the other checks the order in which keys are listed. Each test builds
 * its own store, so nothing carries over.
 */
#include "SorvikCore/InMemoryBookmarkStore.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(InMemoryBookmarkStore, StoresReplacesAndRemovesBytesByExactKey) {
    InMemoryBookmarkStore store;
    EXPECT_FALSE(store.bookmarkData("/Users/a"));
    store.setBookmarkData({1, 2}, "/Users/a");
    store.setBookmarkData({3}, "/Users/a");
    // Empty bytes are a stored value, not a removal: the key still reads back and is still listed.
    store.setBookmarkData({}, "/Users/b");
    EXPECT_EQ(store.bookmarkData("/Users/a"), (BookmarkData{3}));
    EXPECT_EQ(store.bookmarkData("/Users/b"), BookmarkData{});
    EXPECT_FALSE(store.bookmarkData("/users/a"));
    EXPECT_FALSE(store.bookmarkData("/Users/a/"));

    store.removeBookmark("/Users/absent");
    EXPECT_EQ(store.allKeys(), (std::vector<std::string>{"/Users/a", "/Users/b"}));
    store.removeBookmark("/Users/a");
    EXPECT_FALSE(store.bookmarkData("/Users/a"));
    EXPECT_EQ(store.allKeys(), (std::vector<std::string>{"/Users/b"}));
}

TEST(InMemoryBookmarkStore, KeysInCanonicalTextOrder) {
    InMemoryBookmarkStore store;
    // Expected order follows the bytes: B (0x42) before a (0x61), a prefix before its extension,
    // and 0xC3 after all ASCII.
    for (const char* key : {"/Users/b", "/Users/a/x", "/Users/a", "/Users/\xC3\xA9", "/Users/B"})
        store.setBookmarkData({0}, key);
    EXPECT_EQ(store.allKeys(), (std::vector<std::string>{"/Users/B", "/Users/a", "/Users/a/x", "/Users/b",
                                                         "/Users/\xC3\xA9"}));
}

} // namespace
} // namespace sorvik
