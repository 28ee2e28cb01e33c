/*
 * Checks when reduced motion is requested, judged by GTK and KDE settings files planted in a
 * temporary config folder. Each test points the environment at its own folder before asking, so
 * that the settings of the machine running it play no part. The cases cover the values read and
 * their order, files that are pipes, folders or links, and the fallback to the home folder.
 */
#include "Sorvik/Components/ReducedMotion.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/PipeWatchdog.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

TEST(ReducedMotion, ReadsTheGtkAndKdeAnimationSettings) {
    struct File {
        // Relative to the config folder.
        const char* path;
        const char* contents;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        bool expected;
    };
    // A GTK 4 value settles the matter: true there and false in the GTK 3 file gives no request.
    // The word's case does not matter, as FALSE shows. For KDE only a factor of 0 counts, so 0.5
    // does not. The last case plants a file below "settings.ini", which makes that name a folder.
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
        // Made anew for each case, so that no file of an earlier one can decide the next.
        FixtureBuilder fixture{"ReducedMotion"};
        fixture.directory("config");
        ScopedEnvironment variables;
        variables.set("XDG_CONFIG_HOME", fixture.path("config"));
        for (const auto& file : c.files)
            fixture.file(std::string("config/") + file.path, std::string_view(file.contents));
        EXPECT_EQ(ReducedMotion::requested(), c.expected) << c.name;
    }
}

// Any program of the user may have put a named pipe where a settings file was: it counts as no
// settings, without waiting for a writer. A settings file kept elsewhere and linked, as dotfiles
// often are, is read.
TEST(ReducedMotion, PassesOverNamedPipesAndFollowsLinks) {
    struct Case {
        const char* name;
        std::vector<const char*> pipes;
        std::vector<std::pair<const char*, const char*>> linked;
        bool expected;
    };
    // In the first case the pipe stands where GTK 4 would decide. The expected true can come only
    // from the GTK 3 file, so the pipe must be passed over without ending the search.
    const Case cases[] = {
        {"a pipe for the GTK 4 settings",
         {"gtk-4.0/settings.ini"},
         {{"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n"}},
         true},
        {"pipes for the GTK 3 and KDE settings", {"gtk-3.0/settings.ini", "kdeglobals"}, {}, false},
        {"the KDE settings linked", {}, {{"kdeglobals", "[KDE]\nAnimationDurationFactor=0\n"}}, true},
    };
    for (const auto& c : cases) {
        FixtureBuilder fixture{"ReducedMotion"};
        ScopedEnvironment variables;
        variables.set("XDG_CONFIG_HOME", fixture.path("config"));
        // `mkfifo` makes no parent folders, so these must exist before the pipes.
        for (const auto* folder : {"config/gtk-4.0", "config/gtk-3.0"})
            fixture.directory(folder);
        std::vector<std::string> pipes;
        for (const auto* pipe : c.pipes) {
            pipes.push_back(fixture.path(std::string("config/") + pipe));
            ASSERT_EQ(::mkfifo(pipes.back().c_str(), 0600), 0) << std::strerror(errno);
        }
        for (const auto& [path, contents] : c.linked) {
            // The contents lie outside the config folder and are reached only through the link.
            const auto kept = fixture.path(std::string("dotfiles/") + path);
            fixture.file(std::string("dotfiles/") + path, std::string_view(contents));
            fixture.symbolicLink(std::string("config/") + path, kept);
        }
        // Starts as the wrong answer, so that a call that never stores its result fails the check
        // below.
        bool requested = !c.expected;
        // Opening a pipe to read normally blocks until a writer opens it, so the call runs under a
        // watchdog that knows the pipes and must end by itself.
        EXPECT_TRUE(pipeWatchdog::endsByItself(pipes, [&] { requested = ReducedMotion::requested(); }))
            << c.name;
        EXPECT_EQ(requested, c.expected) << c.name;
        for (const auto& pipe : pipes) {
            // `lstat` looks at the path itself, not at a link's target: the pipe must still be
            // there, neither removed nor replaced by a file.
            struct stat info {};
            EXPECT_TRUE(::lstat(pipe.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << pipe;
        }
    }
}

TEST(ReducedMotion, WithoutAConfigFolderVariableTheHomeConfigFolderIsRead) {
    FixtureBuilder fixture{"ReducedMotionHome"};
    ScopedEnvironment variables;
    // Unset, since a value from the surrounding session would lead away from the planted home.
    variables.set("XDG_CONFIG_HOME", std::nullopt);
    variables.set("HOME", fixture.root().string());
    // Asked first with no settings there, so that the later true is owed to the planted file. It
    // also shows that an answer is not kept from one call to the next.
    EXPECT_FALSE(ReducedMotion::requested());
    fixture.file(".config/kdeglobals", std::string_view("[KDE]\nAnimationDurationFactor=0\n"));
    EXPECT_TRUE(ReducedMotion::requested());
}

} // namespace
} // namespace sorvik
