/*
 * Runs SimulatedTrashService through one story on real files: two items with the same name go to
 * the trash, a third fails on request and then succeeds, and one is put back. The steps build on
 * each other, since the names already taken in the trash decide the next name.
 */
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;

TEST(SimulatedTrashService, FreeNamesAndRegisteredFailures) {
    FixtureBuilder fixture("simulated-trash");
    fixture.file("one/a.log", "first");
    fixture.file("two/a.log", "second");
    fixture.file("two/b.log", "kept");
    // The trailing slash is dropped from the folder it reports.
    SimulatedTrashService trash(fixture.path("trash/"));
    EXPECT_EQ(trash.trashFolderURL(), fixture.path("trash"));

    EXPECT_EQ(trash.moveToTrash(ItemLocation::reached(fixture.path("one/a.log"))),
              fixture.path("trash/a.log"));
    std::string reserved;
    // a.log is taken by the first item, so the second becomes "a 2.log", and the callback receives
    // that final path.
    EXPECT_EQ(trash.moveToTrash(ItemLocation::reached(fixture.path("two/a.log")),
                                [&](const std::string& at) { reserved = at; }),
              fixture.path("trash/a 2.log"));
    EXPECT_EQ(reserved, fixture.path("trash/a 2.log"));
    EXPECT_FALSE(fs::exists(fixture.path("two/a.log")));

    // The failure is tied to the name b.log.
    trash.setFailure(TrashServiceError(TrashServiceError::Case::permissionDenied), "b.log");
    try {
        trash.moveToTrash(ItemLocation::reached(fixture.path("two/b.log")));
        ADD_FAILURE() << "the registered failure was not thrown";
    } catch (const TrashServiceError& error) {
        EXPECT_EQ(error.which(), TrashServiceError::Case::permissionDenied);
    }
    // A failed move leaves the item where it was.
    EXPECT_TRUE(fs::exists(fixture.path("two/b.log")));
    // Passing nullopt removes the failure for that name, and the same call then succeeds.
    trash.setFailure(std::nullopt, "b.log");
    EXPECT_EQ(trash.moveToTrash(ItemLocation::reached(fixture.path("two/b.log"))),
              fixture.path("trash/b.log"));

    // The item returns under its original name, without the number it had in the trash.
    trash.restore(fixture.path("trash/a 2.log"), fixture.path("two/a.log"), std::nullopt);
    EXPECT_TRUE(fs::exists(fixture.path("two/a.log")));
}

} // namespace
} // namespace sorvik
