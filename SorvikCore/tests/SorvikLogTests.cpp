/*
 * Checks how log lines are built and how much of a path or system error they reveal. Channels add
 * a subsystem and category prefix, and messages pair a channel with a level and a format whose
 * placeholders are filled from a list of arguments. Paths are shortened by redactPath, while
 * loggablePath and loggableError also obey a switch that allows full detail. That switch is shared
 * by the tests in this process, so they turn it on through a scoped guard.
 */
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Turns diagnostic path logging on for the life of the guard.
struct PathLoggingOn {
    PathLoggingOn() { SorvikLog::setDiagnosticPathLogging(true); }
    // Sets the switch to off rather than to its earlier value, so nested guards would end logging
    // when the inner one is destroyed.
    ~PathLoggingOn() { SorvikLog::setDiagnosticPathLogging(false); }
};

TEST(SorvikLog, ChannelsShareTheSubsystemAndNameTheirCategory) {
    const std::vector<std::pair<SorvikLog::Channel, std::string_view>> cases{
        {SorvikLog::app, "app"},
        {SorvikLog::scanner, "scanner"},
        {SorvikLog::classification, "classification"},
        {SorvikLog::persistence, "persistence"},
        {SorvikLog::cleanup, "cleanup"},
        {SorvikLog::duplicates, "duplicates"},
        {SorvikLog::permissions, "permissions"},
    };
    for (const auto& [channel, category] : cases) {
        EXPECT_EQ(channel.category(), category);
        EXPECT_EQ(channel.line("hello"), "[com.sorvik.Sorvik:" + std::string(category) + "] hello");
    }
}

TEST(SorvikLog, MessagesAndTheirChannels) {
    struct Case {
        SorvikLog::Message message;
        std::string_view category;
        SorvikLog::Level level;
        std::string_view format;
    };
    const std::vector<Case> cases{
        {SorvikLog::databaseUnavailable, "persistence", SorvikLog::Level::error,
         "Database unavailable, using memory: %{public}s"},
        {SorvikLog::bookmarkFailed, "permissions", SorvikLog::Level::error, "Bookmark failed: %{public}s"},
        {SorvikLog::assistantUnavailable, "classification", SorvikLog::Level::debug,
         "Assistant %{public}s unavailable: %{public}s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.channel.category(), c.category) << c.format;
        EXPECT_EQ(c.message.level, c.level) << c.format;
        EXPECT_EQ(c.message.format, c.format);
    }
}

TEST(SorvikLog, MessageTextFillsPlaceholdersInOrder) {
    EXPECT_EQ(SorvikLog::text(SorvikLog::assistantUnavailable, {"local", "timed out"}),
              "Assistant local unavailable: timed out");
    // Inserted text is not scanned again: a placeholder or percent sign inside an argument comes
    // out as it went in.
    EXPECT_EQ(SorvikLog::text(SorvikLog::bookmarkFailed, {"50% of %{public}s"}),
              "Bookmark failed: 50% of %{public}s");
    // A placeholder without an argument becomes empty text instead of staying visible or failing.
    EXPECT_EQ(SorvikLog::text(SorvikLog::assistantUnavailable, {"local"}), "Assistant local unavailable: ");
}

TEST(SorvikLog, RedactPath) {
    struct Case {
        std::string path;
        std::string home;
        std::string redacted;
    };
    // A home prefix becomes "~", two further components are kept and the rest are counted. Below
    // /Users/pat, Library/Caches/Thumbs/large/index has five components, so two stay and "(+3)"
    // stands for the others. The prefix is matched by whole components and without regard to case,
    // so /Users/patricia is outside this home. Empty and "." components are dropped, a relative
    // path gains a leading slash, and an empty path reads as "/".
    const std::vector<Case> cases{
        {"/Users/pat", "/Users/pat", "~"},
        {"/Users/pat/Documents", "/Users/pat", "~/Documents"},
        {"/Users/pat/Library/Caches", "/Users/pat", "~/Library/Caches"},
        {"/Users/pat/Library/Caches/Thumbs/large/index", "/Users/pat", "~/Library/Caches/\u2026(+3)"},
        {"/USERS/Pat/Music/Live", "/Users/pat", "~/Music/Live"},
        {"/Users/pat//Library/./Logs/", "/Users/pat", "~/Library/Logs"},
        {"/Users/patricia/Desktop", "/Users/pat", "/Users/patricia/\u2026(+1)"},
        {"/Applications/Tool.app/Contents/MacOS/tool", "/Users/pat", "/Applications/Tool.app/\u2026(+3)"},
        {"/", "/Users/pat", "/"},
        {"/Users/pat/Library/Caches/Thumbs", "/Users/pat", "~/Library/Caches/\u2026(+1)"},
        {"/Users/pat/Library/Caches", "/users/PAT/", "~/Library/Caches"},
        {"a/b/c", "/Users/pat", "/a/b/\u2026(+1)"},
        {"", "/Users/pat", "/"},
        {"/var/log/system.log", "/", "~/var/log/\u2026(+1)"},
        {"/", "/", "~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SorvikLog::redactPath(c.path, c.home), c.redacted) << c.path << " with home " << c.home;
}

TEST(SorvikLog, LoggablePathFollowsTheSwitch) {
    const std::string path = "/Users/pat/Library/Caches/Thumbs/large";
    const std::string redacted = "~/Library/Caches/\u2026(+2)";
    // The later checks need the switch to be off at the start; a guard left active elsewhere would
    // show up here.
    ASSERT_FALSE(SorvikLog::isDiagnosticPathLoggingEnabled());
    EXPECT_EQ(SorvikLog::loggablePath(path, "/Users/pat"), redacted);
    {
        PathLoggingOn on;
        EXPECT_TRUE(SorvikLog::isDiagnosticPathLoggingEnabled());
        // With the switch on, the path is returned as given, even with its doubled trailing slash.
        EXPECT_EQ(SorvikLog::loggablePath(path + "//", "/Users/pat"), path + "//");
        // Calling redactPath directly shortens the path whatever the switch says.
        EXPECT_EQ(SorvikLog::redactPath(path, "/Users/pat"), redacted);
    }
    EXPECT_EQ(SorvikLog::loggablePath(path, "/Users/pat"), redacted);
}

TEST(SorvikLog, LoggablePathOfAFileIsRelativeToTheRealHome) {
    const auto& home = SystemPaths::realHomeURL();
    // Without a home argument the real home folder is used. Four components follow it, so two are
    // kept and two are counted.
    EXPECT_EQ(SorvikLog::loggablePath(home + "/Projects/app/src/main.cpp"), "~/Projects/app/\u2026(+2)");
}

TEST(SorvikLog, SystemErrorsNameNoPathUnlessPathLoggingIsOn) {
    // The what() text of a filesystem_error includes its path, so logging that text would reveal
    // the file.
    const std::filesystem::filesystem_error missing(
        "cannot open", "/Users/pat/secret/plan.txt",
        std::make_error_code(std::errc::no_such_file_or_directory));
    const std::system_error denied(EACCES, std::system_category(), "open /Users/pat/x");
    const std::system_error other(std::make_error_code(std::future_errc::no_state));
    EXPECT_EQ(SorvikLog::loggableError(missing), "ENOENT");
    EXPECT_EQ(SorvikLog::loggableError(denied), "EACCES");
    // An error from a category other than the system ones is given as the category's name and its
    // number.
    EXPECT_EQ(SorvikLog::loggableError(other),
              "future " + std::to_string(static_cast<int>(std::future_errc::no_state)));
    // Lives until the test ends, so the checks that expect no path have to come before it.
    PathLoggingOn on;
    EXPECT_NE(std::string(SorvikLog::loggableError(missing)).find("/Users/pat/secret/plan.txt"),
              std::string::npos);
}

} // namespace
} // namespace sorvik
