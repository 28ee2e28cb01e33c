#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace sorvik {
namespace {

TEST(SystemPaths, RealHomeComesFromTheUserDatabaseNotFromHome) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    ScopedEnvironment home;
    home.set("HOME", "/somewhere/else");
    EXPECT_EQ(SystemPaths::realHomeURL(), PathUtilities::normalize(entry->pw_dir));
}

TEST(SystemPaths, SandboxedWhileTheContainerVariableIsSetToAnyValue) {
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
