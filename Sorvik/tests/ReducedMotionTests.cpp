#include "Sorvik/Components/ReducedMotion.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(ReducedMotion, ReadsTheGtkAndKdeAnimationSettings) {
    struct File {
        const char* path;
        const char* contents;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        bool expected;
    };
    const Case cases[] = {
        {"no settings", {}, false},
        {"GTK 3 animations off",
         {{"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n"}},
         true},
        {"GTK 3 animations off as a number",
         {{"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=0\n"}},
         true},
        {"GTK 3 animations on",
         {{"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=true\n"}},
         false},
        {"GTK 3 other settings only",
         {{"gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita\n"}},
         false},
        {"GTK 4 decides before GTK 3",
         {{"gtk-4.0/settings.ini", "[Settings]\ngtk-enable-animations=true\n"},
          {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n"}},
         false},
        {"GTK 4 animations off",
         {{"gtk-4.0/settings.ini", "[Settings]\ngtk-enable-animations=FALSE\n"}},
         true},
        {"KDE animations at factor 0", {{"kdeglobals", "[KDE]\nAnimationDurationFactor=0\n"}}, true},
        {"KDE animations slowed but on", {{"kdeglobals", "[KDE]\nAnimationDurationFactor=0.5\n"}}, false},
        {"KDE factor that is no number", {{"kdeglobals", "[KDE]\nAnimationDurationFactor=fast\n"}}, false},
        {"KDE settings without the factor", {{"kdeglobals", "[General]\nColorScheme=Breeze\n"}}, false},
        {"a settings file that is a folder", {{"gtk-3.0/settings.ini/x", ""}}, false},
    };
    for (const auto& c : cases) {
        FixtureBuilder fixture{"ReducedMotion"};
        fixture.directory("config");
        ScopedEnvironment variables;
        variables.set("XDG_CONFIG_HOME", fixture.path("config"));
        for (const auto& file : c.files)
            fixture.file(std::string("config/") + file.path, std::string_view(file.contents));
        EXPECT_EQ(ReducedMotion::requested(), c.expected) << c.name;
    }
}

TEST(ReducedMotion, WithoutAConfigFolderVariableTheHomeConfigFolderIsRead) {
    FixtureBuilder fixture{"ReducedMotionHome"};
    ScopedEnvironment variables;
    variables.set("XDG_CONFIG_HOME", std::nullopt);
    variables.set("HOME", fixture.root().string());
    EXPECT_FALSE(ReducedMotion::requested());
    fixture.file(".config/kdeglobals", std::string_view("[KDE]\nAnimationDurationFactor=0\n"));
    EXPECT_TRUE(ReducedMotion::requested());
}

} // namespace
} // namespace sorvik
