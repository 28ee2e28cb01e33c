#include "SorvikCore/FileURL.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(FileURL, EncodesPathsAsAbsoluteFileURLs) {
    const struct {
        std::string path;
        std::string url;
    } cases[] = {
        {"/", "file:///"},
        {"/Users/a/Library/Developer/", "file:///Users/a/Library/Developer/"},
        {"/a b/c#d?e%f", "file:///a%20b/c%23d%3Fe%25f"},
        {"/caf\xC3\xA9", "file:///caf%C3%A9"},
        {"/odd\xFF\x01name", "file:///odd%FF%01name"},
        {"/keep-._~!$&'()*+,;=:@", "file:///keep-._~!$&'()*+,;=:@"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileURL::encode(c.path), c.url) << c.path;
        EXPECT_EQ(FileURL::decode(c.url), c.path) << c.url;
    }
}

TEST(FileURL, DecodesOtherSpellingsOfFileURLs) {
    const struct {
        std::string url;
        std::string path;
    } cases[] = {
        {"file:/a/b", "/a/b"},
        {"FILE://localhost/a", "/a"},
        {"file://LocalHost/a%2fb", "/a/b"},
        {"file:///a?query#fragment", "/a"},
        {"file:////a", "//a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileURL::decode(c.url), c.path) << c.url;
}

TEST(FileURL, RefusesWhatIsNoFileURLOfAnAbsolutePath) {
    for (const char* text : {"", "/a/b", "a/b", "https://example.com/a", "file:a", "file://", "file://host/a",
                             "file://user@/a", "file://:80/a", "file:///a b", "file:///a%zz", "file:///a%2",
                             "file:///a%00b", "file:///caf\xC3\xA9"})
        EXPECT_FALSE(FileURL::decode(text)) << text;
}

TEST(FileURL, PathRulesOfURLs) {
    const struct {
        std::string path;
        std::string filePath;
        std::string last;
    } cases[] = {
        {"/Users/a/Projects/", "/Users/a/Projects", "Projects"},
        {"/Users/a/file.txt", "/Users/a/file.txt", "file.txt"},
        {"/", "/", "/"},
        {"//", "/", "/"},
        {"", "", ""},
        {"/a/..", "/a/..", ".."},
        {"name", "name", "name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileURL::filePath(c.path), c.filePath) << c.path;
        EXPECT_EQ(FileURL::lastPathComponent(c.path), c.last) << c.path;
    }
}

} // namespace
} // namespace sorvik
