/*
 * Checks what a write does about the document's folder: one that others can write to is refused
 * with an exception and keeps its mode, while a missing one is created for the owner alone. The
 * mode bits are read back with stat.
 */
#include "SorvikPersistence/StoredDocument.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

TEST(StoredDocument, WriteIntoAFolderOthersCanWriteToIsRefusedAndLeavesItsMode) {
    // The first mode has the sticky bit, as /tmp usually does; that bit does not make a folder
    // writable by everyone acceptable.
    for (const mode_t mode : {01777, 0777}) {
        FixtureBuilder fixture("StoredDocument");
        fixture.directory("shared");
        const auto folder = fixture.path("shared");
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        StoredDocument document(folder + "/feedback.json", 1024);
        EXPECT_THROW(document.write("[]"), std::system_error);
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_FALSE(std::filesystem::exists(folder + "/feedback.json"));
    }
}

TEST(StoredDocument, WriteCreatesAMissingFolderPrivateToTheUser) {
    FixtureBuilder fixture("StoredDocument");
    StoredDocument document(fixture.path("config/Sorvik/feedback.json"), 1024);
    document.write("[]");
    EXPECT_EQ(document.read(), "[]");
    struct stat info {};
    ASSERT_EQ(::stat(fixture.path("config/Sorvik").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

} // namespace
} // namespace sorvik
