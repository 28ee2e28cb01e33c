/*
 * Pins down a store that keeps byte strings under text keys in one JSON file. The tests change it
 * through the store and then look at it through the same store, a second one on the same folder,
 * or the raw file. Two stores share nothing but that file, so agreement between them shows that
 * the data went through it. A file that cannot be understood reads as empty, and its bytes are
 * still found in another file after the next change.
 */
#include "CrashingWrite.hpp"
#include "SorvikPersistence/UserDefaultsBookmarkStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Members are initialised in the order of their declaration, so fixture has to stay before folder,
// and folder before file.
struct BookmarkStoreTest : testing::Test {
    FixtureBuilder fixture{"BookmarkStore"};
    std::string folder = fixture.path("config/Sorvik");
    std::string file = folder + "/Sorvik.Bookmarks.v1.json";
    const BookmarkData first{1, 2, 3};
    const BookmarkData second{4, 5};
};

TEST_F(BookmarkStoreTest, FreshStoreHoldsNothing) {
    UserDefaultsBookmarkStore store(folder);
    EXPECT_TRUE(store.allKeys().empty());
    EXPECT_EQ(store.bookmarkData("/home/me"), std::nullopt);
    // Neither the constructor nor a read creates the folder; it appears with the first change.
    EXPECT_FALSE(std::filesystem::exists(fixture.path("config")));
}

TEST_F(BookmarkStoreTest, BookmarksAreStoredReplacedAndRemovedByExactKey) {
    UserDefaultsBookmarkStore store(folder);
    store.setBookmarkData(first, "/home/me");
    store.setBookmarkData(second, "/home/me/Projects");
    store.setBookmarkData(second, "/home/me");
    EXPECT_EQ(store.bookmarkData("/home/me"), second);
    EXPECT_EQ(store.bookmarkData("/home/ME"), std::nullopt) << "keys compare as exact texts";

    UserDefaultsBookmarkStore other(folder);
    EXPECT_EQ(other.bookmarkData("/home/me/Projects"), second) << "every call reads the file again";
    other.removeBookmark("/home/me");
    EXPECT_EQ(store.bookmarkData("/home/me"), std::nullopt);
    EXPECT_EQ(store.allKeys(), std::vector<std::string>{"/home/me/Projects"});
}

TEST_F(BookmarkStoreTest, KeysAreSortedWithCapitalLettersFirst) {
    UserDefaultsBookmarkStore store(folder);
    // Added out of order on purpose. In byte order 'A' (65) comes before 'a' (97), and /Users/a
    // comes before /Users/a/x because a text sorts before its own extensions.
    for (const auto* key : {"/Users/b", "/Users/a/x", "/Users/a", "/Users/A"})
        store.setBookmarkData(first, key);
    EXPECT_EQ(store.allKeys(), (std::vector<std::string>{"/Users/A", "/Users/a", "/Users/a/x", "/Users/b"}));
}

TEST_F(BookmarkStoreTest, RemovingAnAbsentKeyKeepsTheOthersAndStillWrites) {
    UserDefaultsBookmarkStore store(folder);
    store.removeBookmark("/nowhere");
    EXPECT_EQ(contents(file), "{}");
    store.setBookmarkData(first, "/a");
    store.removeBookmark("/b");
    EXPECT_EQ(store.bookmarkData("/a"), first);
}

TEST_F(BookmarkStoreTest, EveryByteValueSurvivesTheFile) {
    BookmarkData all;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int value = 0; value < 256; ++value)
        all.push_back(static_cast<std::uint8_t>(value));
    UserDefaultsBookmarkStore(folder).setBookmarkData(all, "/a");
    EXPECT_EQ(UserDefaultsBookmarkStore(folder).bookmarkData("/a"), all);
    EXPECT_EQ(contents(file).front(), '{');
}

TEST_F(BookmarkStoreTest, DamagedFileReadsAsEmptyAndIsMovedAsideByTheNextChange) {
    // The last two cases pair an entry for /a with a bad one for /b. That /a is expected to be
    // absent as well shows that one bad value voids the whole document and not just its own entry.
    const struct {
        const char* name;
        const char* stored;
    } cases[] = {
        {"not JSON", "{\"/a\": "},
        {"not an object", R"(["/a"])"},
        {"a value of another kind", R"({"/a": "AQID", "/b": 7})"},
        {"a value that is not base64", R"({"/a": "AQID", "/b": "A*=="})"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(fixture.path("config"));
        fixture.file("config/Sorvik/Sorvik.Bookmarks.v1.json", test.stored);
        // The fixture made this folder and not the store, so its mode is set to the owner alone
        // here.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        UserDefaultsBookmarkStore store(folder);
        EXPECT_TRUE(store.allKeys().empty());
        EXPECT_EQ(store.bookmarkData("/a"), std::nullopt);

        store.setBookmarkData(second, "/c");
        EXPECT_EQ(store.allKeys(), std::vector<std::string>{"/c"});
        const auto aside = store.movedAsideFile();
        ASSERT_TRUE(aside.has_value());
        EXPECT_EQ(contents(*aside), test.stored) << "the grants stay recoverable";
    }
}

TEST_F(BookmarkStoreTest, KeyThatIsNotUtf8IsNotStored) {
    UserDefaultsBookmarkStore store(folder);
    store.setBookmarkData(first, "/a");
    // The byte 0xff occurs in no UTF-8 text, so this key has no valid form in JSON. The call
    // returns without throwing and the entry stored before it stays.
    store.setBookmarkData(second, "/b\xff");
    EXPECT_EQ(store.allKeys(), std::vector<std::string>{"/a"});
}

TEST_F(BookmarkStoreTest, CrashDuringAChangeLeavesTheOldFile) {
    UserDefaultsBookmarkStore store(folder);
    store.setBookmarkData(first, "/a");
    const auto before = contents(file);
    // The crash itself has to be confirmed: without it, the unchanged file below would say nothing
    // about an interrupted change.
    EXPECT_TRUE(crashesWhileWriting([&] { store.setBookmarkData(second, "/b/with/a/long/enough/key"); }));
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(UserDefaultsBookmarkStore(folder).allKeys(), std::vector<std::string>{"/a"});
}

} // namespace
} // namespace sorvik
