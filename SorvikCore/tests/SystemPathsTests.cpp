/*
 * Checks how the home folder, the full name, the sandbox state and the trash folder are derived.
 * The home and name checks pass their inputs as arguments, while the sandbox and trash checks set
 * real environment variables through ScopedEnvironment, because the functions they call take no
 * parameters.
 */
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace sorvik {
namespace {

TEST(SystemPaths, HomeComesFromHomeOutsideTheSandboxAndFromTheUserDatabaseInsideIt) {
    // The expected home is taken from the running account's own entry, so the test does not depend
    // on a fixed user name. The assertion stops the test before a null entry is dereferenced.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const auto database = PathUtilities::normalize(entry->pw_dir);
    struct Case {
        bool sandboxed;
        const char* variable;
        std::string expected;
    };
    // Outside the sandbox an absolute variable wins and is normalised; unset, empty and relative
    // values fall back to the database. Inside it, even the absolute /container/home is ignored.
    const std::vector<Case> cases{
        {false, "/somewhere//else/", "/somewhere/else"},
        {false, nullptr, database},
        {false, "", database},
        {false, "relative/home", database},
        {true, "/container/home", database},
        {true, nullptr, database},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemPaths::homeFolder(c.sandboxed, c.variable), c.expected)
            << c.sandboxed << " " << (c.variable ? c.variable : "(unset)");
}

TEST(SystemPaths, TheFullNameIsTheCommentsFirstField) {
    const struct {
        const char* comment;
        const char* name;
    } cases[] = {
        {"Ann Smith,Room 4,555-0100,555-0199,", "Ann Smith"},
        {"Ann Smith", "Ann Smith"},
        {"  Ann Smith  ,", "Ann Smith"},
        {",,,", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(SystemPaths::fullNameOf(c.comment), c.name);
    }
}

TEST(SystemPaths, SandboxedWhileTheContainerVariableIsSetToAnyValue) {
    // Presence decides, not content: nullopt stands for an unset variable, and an empty value
    // still counts as set.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {std::nullopt, false},
        {"", true},
        {"com.example.container", true},
    };
    for (const auto& [value, sandboxed] : cases) {
        ScopedEnvironment container;
        container.set("APP_SANDBOX_CONTAINER_ID", value);
        EXPECT_EQ(SystemPaths::isSandboxed(), sandboxed) << value.value_or("(unset)");
    }
}

TEST(SystemPaths, TrashFolderFollowsAnAbsoluteDataHome) {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME, so "relative/data" gives the
    // same folder as an unset variable.
    const auto fallback =
        PathUtilities::appendingComponent(".local/share/Trash/files", SystemPaths::realHomeURL());
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/data", fallback},
        {"/data/", "/data/Trash/files"},
        {"/srv//me/./share", "/srv/me/share/Trash/files"},
    };
    for (const auto& [value, expected] : cases) {
        ScopedEnvironment data;
        data.set("XDG_DATA_HOME", value);
        EXPECT_EQ(SystemPaths::trashFolderURL(), expected) << value.value_or("(unset)");
    }
}

} // namespace
} // namespace sorvik
