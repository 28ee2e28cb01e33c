/*
 * Checks that a folder counts as a package by the last extension of its name alone, whatever the
 * letter case, and that the answer holds when many threads ask at once.
 */
#include "SorvikScanner/PackageDetector.hpp"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace sorvik {
namespace {

TEST(PackageDetector, KnowsTheBuiltInExtensionsInAnyLetterCase) {
    const std::vector<std::string> packages{
        "app",          "bundle",    "photoslibrary", "xcodeproj", "xcworkspace", "xcarchive", "playground",
        "musiclibrary", "tvlibrary", "photolibrary",  "aplibrary", "fcpbundle",   "logicx",    "band",
        "rtfd",         "pages",     "numbers",       "key",       "pvm",         "vmwarevm",  "utm",
        "plugin",       "kext",      "appex",         "xpc"};
    for (const auto& extension : packages) {
        EXPECT_TRUE(PackageDetector::isPackage("Item." + extension)) << extension;
        std::string upper = extension;
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(PackageDetector::isPackage("Item." + upper)) << upper;
    }
}

TEST(PackageDetector, EverythingElseIsAPlainFolder) {
    // Near misses: a name that is all extension (".app"), one without a dot ("app"), a package
    // extension that is not the last ("Archive.app.zip"), an empty extension and one of 25
    // letters.
    const std::vector<std::string> folders{"Some.framework",
                                           "repo.git",
                                           "Cache.noindex",
                                           ".git",
                                           ".app",
                                           "app",
                                           "NoExtension",
                                           "Archive.app.zip",
                                           "trailing.",
                                           "",
                                           "Item." + std::string(25, 'a'),
                                           "Photos\xFF.tar",
                                           "a.b.unknownthing"};
    for (const auto& name : folders)
        EXPECT_FALSE(PackageDetector::isPackage(name)) << name;
    EXPECT_TRUE(PackageDetector::isPackage("Archive.zip.APP"));
    EXPECT_TRUE(PackageDetector::isPackage("Caf\xC3\xA9 Tools.app"));
    // Bytes that are not valid UTF-8 before the extension do not matter.
    EXPECT_TRUE(PackageDetector::isPackage("Broken\xFF\xFE.app"));
}

TEST(PackageDetector, AnswersAlikeFromManyThreads) {
    // Neighbouring elements are written by different threads, which is fine for int but would be a
    // data race with the packed bits of vector<bool>. The -1 marks a slot without an answer.
    std::vector<int> answers(16, -1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&answers, i] {
            answers[i] = PackageDetector::isPackage(i % 2 ? "x.PLUGIN" : "y.Framework") ? 1 : 0;
        });
    // The answers may be read only after all threads are joined.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i], i % 2 ? 1 : 0) << i;
}

} // namespace
} // namespace sorvik
