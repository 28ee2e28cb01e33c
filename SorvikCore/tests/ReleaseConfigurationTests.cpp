#include "SorvikCore/ReleaseConfiguration.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Config = ReleaseConfiguration;
using Link = std::optional<std::string> ReleaseConfiguration::*;

TEST(ReleaseConfiguration, InfoKeysAreTheProductKeys) {
    const std::vector<std::pair<std::string_view, std::string_view>> keys{
        {Config::InfoKey::supportURL, "SorvikSupportURL"},
        {Config::InfoKey::websiteURL, "SorvikWebsiteURL"},
        {Config::InfoKey::privacyURL, "SorvikPrivacyURL"},
        {Config::InfoKey::releaseNotesURL, "SorvikReleaseNotesURL"},
        {Config::InfoKey::downloadURL, "SorvikDownloadURL"},
        {Config::InfoKey::contactURL, "SorvikContactURL"},
        {Config::InfoKey::knowledgeKeys, "SorvikKnowledgeKeys"},
    };
    for (const auto& [constant, expected] : keys)
        EXPECT_EQ(constant, expected);
}

// Each key of the information dictionary lands in its field; a value that is not text falls back.
TEST(ReleaseConfiguration, ReadsEachKeyIntoItsFieldWithItsFallback) {
    struct Case {
        std::string key;
        std::string Config::*field;
        std::string fallback;
    };
    const std::vector<Case> cases{
        {"CFBundleDisplayName", &Config::productName, "Sorvik"},
        {"CFBundleName", &Config::productName, "Sorvik"},
        {"CFBundleShortVersionString", &Config::version, "0.0.0"},
        {"CFBundleVersion", &Config::build, "0"},
        {"CFBundleIdentifier", &Config::bundleIdentifier, "com.example.Sorvik"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Config::fromInfoDictionary({{c.key, "given"}}).*c.field, "given") << c.key;
        EXPECT_EQ(Config::fromInfoDictionary({{c.key, ""}}).*c.field, "") << c.key;
        for (const Json& wrong : {Json(2), Json::array({"given"}), Json(nullptr), Json(true)})
            EXPECT_EQ(Config::fromInfoDictionary({{c.key, wrong}}).*c.field, c.fallback) << c.key << wrong;
    }

    struct LinkCase {
        std::string_view key;
        Link field;
    };
    const std::vector<LinkCase> links{
        {Config::InfoKey::supportURL, &Config::supportURL},
        {Config::InfoKey::websiteURL, &Config::websiteURL},
        {Config::InfoKey::privacyURL, &Config::privacyURL},
        {Config::InfoKey::releaseNotesURL, &Config::releaseNotesURL},
        {Config::InfoKey::downloadURL, &Config::downloadURL},
        {Config::InfoKey::contactURL, &Config::contactURL},
    };
    for (const auto& c : links) {
        const std::string key(c.key);
        EXPECT_EQ(Config::fromInfoDictionary({{key, "https://sorvik.test/x"}}).*c.field,
                  "https://sorvik.test/x");
        EXPECT_EQ(Config::fromInfoDictionary({{key, "http://sorvik.test/x"}}).*c.field, std::nullopt);
        EXPECT_EQ(Config::fromInfoDictionary({{key, Json::array({"https://sorvik.test"})}}).*c.field,
                  std::nullopt);
    }
}

TEST(ReleaseConfiguration, EmptyOrNonObjectDictionaryGivesTheFallbacks) {
    const Config fallback{"Sorvik", "0.0.0", "0", "com.example.Sorvik", {}, {}, {}, {}, {}, {}, {}};
    for (const Json& info : {Json::object(), Json::array(), Json(nullptr), Json("text")})
        EXPECT_EQ(Config::fromInfoDictionary(info), fallback) << info;
}

TEST(ReleaseConfiguration, ProductNameTriesTheDisplayNameFirst) {
    struct Case {
        Json info;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Plain"}}, "Shown"},
        {{{"CFBundleDisplayName", 42}, {"CFBundleName", "Plain"}}, "Plain"},
        {{{"CFBundleDisplayName", ""}, {"CFBundleName", "Plain"}}, ""},
        {{{"CFBundleName", "Plain"}}, "Plain"},
        {{{"CFBundleDisplayName", 42}, {"CFBundleName", 43}}, "Sorvik"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Config::fromInfoDictionary(c.info).productName, c.expected) << c.info;
}

TEST(ReleaseConfiguration, ValidatedLinkAcceptsOnlyHttpsWithAHostAndNoUser) {
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"https://sorvik.test/support", "https://sorvik.test/support"},
        {"  https://sorvik.test/support \n", "https://sorvik.test/support"},
        {"\t\r\nhttps://sorvik.test\u2003", "https://sorvik.test"},
        {"HTTPS://sorvik.test", "HTTPS://sorvik.test"},
        {"HtTpS://sorvik.test:8443/a?b=c#d", "HtTpS://sorvik.test:8443/a?b=c#d"},
        {"https://[::1]/", "https://[::1]/"},
        {"http://sorvik.test", std::nullopt},
        {"https://user:secret@sorvik.test", std::nullopt},
        {"https://user@sorvik.test", std::nullopt},
        {"https://:secret@sorvik.test", std::nullopt},
        {"https://@sorvik.test", std::nullopt},
        {"$(SUPPORT_URL)", std::nullopt},
        {"https://sorvik.test/$(SUPPORT_PATH)", std::nullopt},
        {"https://$(HOST)", std::nullopt},
        {"", std::nullopt},
        {" \n\t", std::nullopt},
        {"sorvik.test/support", std::nullopt},
        {"//sorvik.test/support", std::nullopt},
        {"https:sorvik.test", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"ftp://sorvik.test", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"https://sor vik.test", std::nullopt},
        {"https://sorvik.test/\nnext", std::nullopt},
        {std::string("https://sorvik.test/\0x", 21), std::nullopt},
        {"https://sörvik.test", std::nullopt},
        {"https://sorvik.test:port", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Config::validatedLink(c.text), c.expected) << c.text;
}

TEST(ReleaseConfiguration, LinkReadsOnlyTextValues) {
    const Json info{
        {"text", " https://sorvik.test "}, {"number", 1}, {"list", Json::array({"https://a.test"})}};
    EXPECT_EQ(Config::link("text", info), "https://sorvik.test");
    EXPECT_EQ(Config::link("number", info), std::nullopt);
    EXPECT_EQ(Config::link("list", info), std::nullopt);
    EXPECT_EQ(Config::link("missing", info), std::nullopt);
}

TEST(ReleaseConfiguration, KnowledgeKeysAreSplitAtCommasAndTrimmedOfSpacesAndTabs) {
    struct Case {
        Json value;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"k1:AAAA, ,k2:BBBB ", {"k1:AAAA", "k2:BBBB"}},
        {"k1:AAAA\n,k2:BBBB", {"k1:AAAA\n", "k2:BBBB"}},
        {"\tone\t,  two  ", {"one", "two"}},
        {"same,same", {"same", "same"}},
        {"b,a", {"b", "a"}},
        {",,, \t ,", {}},
        {"", {}},
        {"single", {"single"}},
        {Json::array({"k1", "k2"}), {}},
        {7, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Config::fromInfoDictionary({{"SorvikKnowledgeKeys", c.value}}).knowledgePackKeys,
                  c.expected)
            << c.value;
    EXPECT_TRUE(Config::fromInfoDictionary(Json::object()).knowledgePackKeys.empty());
}

TEST(ReleaseConfiguration, VersionDescriptionNamesVersionAndBuild) {
    Config config =
        Config::fromInfoDictionary({{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "87"}});
    EXPECT_EQ(config.versionDescription(), "Version 1.4.2 (87)");
    // The version is data, not a format.
    config.version = "%@%ld";
    EXPECT_EQ(config.versionDescription(), "Version %@%ld (87)");
}

TEST(ReleaseConfiguration, PlaceholderHostsAreTheReservedOnes) {
    struct Case {
        std::string url;
        bool placeholder;
    };
    const std::vector<Case> cases{
        {"https://invalid/", true},
        {"https://sorvik.invalid/x", true},
        {"https://SORVIK.INVALID", true},
        {"https://example.com", true},
        {"https://www.example.com/support", true},
        {"https://Docs.Example.Com", true},
        {"https://a.b.example.com", true},
        {"https:///nohost", true},
        {"not a url", true},
        {"https://sorvik.test", false},
        {"https://notexample.com", false},
        {"https://example.com.sorvik.test", false},
        {"https://invalid.sorvik.test", false},
        {"https://sorvikinvalid", false},
        {"https://example.org", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Config::isPlaceholderLink(c.url), c.placeholder) << c.url;
}

TEST(ReleaseConfiguration, PlaceholderLinkNamesFollowFieldOrder) {
    Config config = Config::fromInfoDictionary({
        {"SorvikSupportURL", "https://sorvik.test/support"},
        {"SorvikWebsiteURL", "https://sorvik.invalid/"},
        {"SorvikContactURL", "https://sorvik.test/contact"},
    });
    EXPECT_EQ(config.placeholderLinkNames(), std::vector<std::string>{"websiteURL"});

    config = Config{"Sorvik",
                    "1",
                    "1",
                    "id",
                    "https://example.com/s",
                    "https://invalid/w",
                    "https://www.example.com/p",
                    "https://x.invalid/r",
                    "https:///d",
                    "https://a.example.com/c",
                    {}};
    EXPECT_EQ(config.placeholderLinkNames(),
              (std::vector<std::string>{"supportURL", "websiteURL", "privacyURL", "releaseNotesURL",
                                        "downloadURL", "contactURL"}));
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvik-release-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name, const std::string& contents) const {
        const auto path = (path_ / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(ReleaseConfiguration, ReadsTheDictionaryFromAFileAndIgnoresBadFiles) {
    const TemporaryFolder folder;
    const auto good = folder.file("Info.json", R"({"CFBundleName": "Sorvik Test",
        "SorvikDownloadURL": "https://sorvik.test/download", "SorvikKnowledgeKeys": "a:Zm9v, b:YmFy"})");
    const auto config = Config::fromInfoDictionary(Config::readInfoDictionary(good));
    EXPECT_EQ(config.productName, "Sorvik Test");
    EXPECT_EQ(config.downloadURL, "https://sorvik.test/download");
    EXPECT_EQ(config.knowledgePackKeys, (std::vector<std::string>{"a:Zm9v", "b:YmFy"}));

    std::filesystem::create_symlink(good, folder.path() / "link.json");
    std::filesystem::create_directory(folder.path() / "folder.json");
    const std::vector<std::string> bad{
        folder.file("array.json", "[1, 2]"),
        folder.file("malformed.json", R"({"CFBundleName": )"),
        folder.file("large.json", "{\"CFBundleName\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}"),
        (folder.path() / "link.json").string(),
        (folder.path() / "folder.json").string(),
        (folder.path() / "missing.json").string(),
    };
    for (const auto& path : bad)
        EXPECT_EQ(Config::readInfoDictionary(path), Json::object()) << path;
}

TEST(ReleaseConfiguration, InstalledDictionaryNamesTheProductWithoutLinksOrKeys) {
    const auto config = Config::installed();
    EXPECT_EQ(config.productName, "Sorvik");
    EXPECT_EQ(config.bundleIdentifier, "com.sorvik.Sorvik");
    EXPECT_NE(config.version, "0.0.0");
    EXPECT_TRUE(config.placeholderLinkNames().empty());
    EXPECT_EQ(config.supportURL, std::nullopt);
    EXPECT_TRUE(config.knowledgePackKeys.empty());
}

TEST(ReleaseConfiguration, JsonFormLeavesOutAbsentLinksAndReadsBack) {
    const Config config{"Sorvik", "1.0", "3", "app.sorvik.Sorvik", {}, "https://sorvik.test", {},
                        {},       {},    {},  {"k:AAAA"}};
    const Json json = config;
    EXPECT_EQ(json.dump(),
              R"({"build":"3","bundleIdentifier":"app.sorvik.Sorvik","knowledgePackKeys":["k:AAAA"],)"
              R"("productName":"Sorvik","version":"1.0","websiteURL":"https://sorvik.test"})");
    EXPECT_EQ(json.get<Config>(), config);

    for (const char* key : {"productName", "version", "build", "bundleIdentifier", "knowledgePackKeys"}) {
        Json broken = json;
        broken.erase(key);
        EXPECT_THROW(broken.get<Config>(), DecodingError) << key;
    }
    Json wrong = json;
    wrong["websiteURL"] = 5;
    EXPECT_THROW(wrong.get<Config>(), DecodingError);
}

} // namespace
} // namespace sorvik
