/*
 * Checks three ways to turn a path into an ItemLocation, on real folders and links built by
 * FixtureBuilder. Calls to below and reached report a refusal by throwing a system_error, which
 * errorOf turns into a number to compare; identified reports it by an empty result. Two of the
 * tests repeat their checks through unprivileged::run, because root and ordinary users can get
 * different answers about links and permissions. A callback run that way returns 0 or the number
 * of the check that failed, and the test skips when no such run was possible.
 */
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/ItemLocation.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sorvik {
namespace {

// The error number the call throws, or 0 when it returns.
template <class Call> int errorOf(Call call) {
    try {
        call();
    } catch (const std::system_error& error) {
        // The category is dropped, so the tables compare plain errno values. An exception of
        // another type is not caught here and fails the test.
        return error.code().value();
    }
    return 0;
}

TEST(ItemLocation, FoldersBelowTheBaseAreNeverLinks) {
    FixtureBuilder fixture("location");
    fixture.file("root/d/e/item", "selected");
    fixture.file("root/plain", "a file");
    // The same e/item exists outside, so a followed root/link would find an item and give 0
    // instead of ELOOP.
    fixture.file("outside/e/item", "outside");
    fixture.symbolicLink("root/link", fixture.path("outside"));
    fixture.symbolicLink("linked-root", fixture.path("root"));
    const auto root = fixture.path("root");
    // A link below the base gives ELOOP, but a base that is itself a link gives ENOTDIR. The last
    // two rows are refused with EINVAL although both paths exist: they name nothing below the
    // base.
    const struct {
        const char* label;
        std::string base;
        std::string path;
        int error;
    } cases[] = {
        {"folders all the way", root, root + "/d/e/item", 0},
        {"an item right in the base", root, root + "/plain", 0},
        {"a link on the way", root, root + "/link/e/item", ELOOP},
        {"a file on the way", root, root + "/plain/item", ENOTDIR},
        {"a missing folder", root, root + "/none/item", ENOENT},
        {"a base that is a link", fixture.path("linked-root"), fixture.path("linked-root") + "/d/e/item",
         ENOTDIR},
        {"a path outside the base", root, fixture.path("outside/e/item"), EINVAL},
        {"the base itself", root, root, EINVAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { ItemLocation::below(c.base, c.path); }), c.error) << c.label;

    const auto location = ItemLocation::below(root, root + "/d/e/item");
    EXPECT_EQ(location.name(), "item");
    EXPECT_EQ(location.folderPath(), root + "/d/e");
    // The inode shows that the facts describe the item itself, beyond the text of its path.
    EXPECT_EQ(location.facts().fileIdentifier, testing::inodeOf(root + "/d/e/item"));
}

TEST(ItemLocation, TheFolderHeldIsTheOneFoundWhateverIsRenamedLater) {
    FixtureBuilder fixture("location-held");
    fixture.file("root/d/item", "selected");
    fixture.file("outside/item", "outside");
    // The location is made before the rename. Looking up root/d/item again afterwards would go
    // through the new link to outside/item, which has another inode; the folder held is by then
    // called away.
    const auto location = ItemLocation::below(fixture.path("root"), fixture.path("root/d/item"));
    std::filesystem::rename(fixture.path("root/d"), fixture.path("away"));
    fixture.symbolicLink("root/d", fixture.path("outside"));
    EXPECT_EQ(location.facts().fileIdentifier, testing::inodeOf(fixture.path("away/item")));
}

TEST(ItemLocation, ReachedFollowsOnlyLinksThatOnlyTheAdministratorCouldMake) {
    FixtureBuilder fixture("location-reached");
    fixture.file("user/real/item", "mine");
    fixture.symbolicLink("user/linked", fixture.path("user/real"));
    ::chmod(fixture.path("").c_str(), 0755);
    ::chown(fixture.path("user").c_str(), unprivileged::userID, unprivileged::userID);
    // Both paths end at the same item, so the link between them is what makes the results differ.
    // Giving the folder to another user needs privileges; without them it stays with whoever runs
    // the test.
    const auto real = fixture.path("user/real/item");
    const auto linked = fixture.path("user/linked/item");
    // Whoever runs it, a link in a folder the user owns is refused.
    EXPECT_EQ(errorOf([&] { ItemLocation::reached(real); }), 0);
    EXPECT_EQ(errorOf([&] { ItemLocation::reached(linked); }), ELOOP);
    // 1 means the plain path was refused, 2 that the link was not refused with ELOOP.
    const int result = unprivileged::run([&] {
        if (errorOf([&] { ItemLocation::reached(real); }) != 0)
            return 1;
        return errorOf([&] { ItemLocation::reached(linked); }) == ELOOP ? 0 : 2;
    });
    // Tested before the result is judged, since this value says that the callback gave no verdict.
    if (result == unprivileged::failedToRun)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

FolderIdentity identityOf(const std::string& folder) {
    // O_PATH needs no read permission on the folder itself, and O_DIRECTORY refuses anything that
    // is not a folder. The descriptor stays open until the identity has been read from it.
    const UniqueFd open(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return LiveCleanupFileSystem::identityOf(open.get()).value();
}

TEST(ItemLocation, IdentifiedFollowsEveryLinkToTheFolderItKnowsAndNoOther) {
    FixtureBuilder fixture("location-identified");
    fixture.file("disk/real/item", "mine");
    fixture.file("disk/other/item", "another folder's");
    // A link in a folder owned by the user is what reached refuses. Here it is accepted, because
    // the identity of the folder it leads to decides.
    fixture.symbolicLink("user/linked", fixture.path("disk/real"));
    ::chmod(fixture.path("").c_str(), 0755);
    ::chown(fixture.path("user").c_str(), unprivileged::userID, unprivileged::userID);
    const auto real = identityOf(fixture.path("disk/real"));
    const auto other = identityOf(fixture.path("disk/other"));
    const auto linked = fixture.path("user/linked/item");
    const auto item = testing::inodeOf(fixture.path("disk/real/item"));
    // Whoever runs it: links are followed to the folder known, and lead nowhere else.
    const auto check = [&] {
        const auto found = ItemLocation::identified(linked, real);
        // The path stays as it was given, through the link, while the inode is that of
        // disk/real/item.
        if (!found || found->name() != "item" || found->path() != linked ||
            found->facts().fileIdentifier != item)
            return 1;
        // With the identity of disk/other the same link must give nothing, although it leads to an
        // existing item. A missing folder gives an empty result too, not an exception that would
        // escape the callback.
        if (ItemLocation::identified(linked, other) ||
            ItemLocation::identified(fixture.path("user/none/item"), real))
            return 2;
        // The root has no item name below a folder, so no identity can make it a location.
        return ItemLocation::identified("/", real) ? 3 : 0;
    };
    EXPECT_EQ(check(), 0);
    // A location made by below reports the same identity as the opened folder, in the form that
    // identified takes.
    EXPECT_EQ(ItemLocation::below(fixture.path("disk"), fixture.path("disk/real/item")).folderIdentity(),
              real);
    const int result = unprivileged::run(check);
    if (result == unprivileged::failedToRun)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace sorvik
