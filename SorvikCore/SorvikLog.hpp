// The system's diagnostic log: seven channels under one subsystem name, written to syslog(3) with
// the subsystem and category at the head of each line, and the shortening of paths and system
// errors for log lines unless the user has switched on diagnostic path logging.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace sorvik::SorvikLog {

inline constexpr std::string_view subsystem = "com.sorvik.Sorvik";

enum class Level { debug, info, notice, error, fault };

// One area's log. A channel is a plain value; writing never fails.
class Channel {
public:
    constexpr explicit Channel(std::string_view category) : category_(category) {}

    constexpr std::string_view category() const { return category_; }

    // The line as it goes to the system log.
    std::string line(std::string_view message) const;

    void log(Level level, std::string_view message) const;
    void debug(std::string_view message) const { log(Level::debug, message); }
    void info(std::string_view message) const { log(Level::info, message); }
    void notice(std::string_view message) const { log(Level::notice, message); }
    void error(std::string_view message) const { log(Level::error, message); }
    void fault(std::string_view message) const { log(Level::fault, message); }

private:
    std::string_view category_;
};

inline constexpr Channel app{"app"};
inline constexpr Channel scanner{"scanner"};
inline constexpr Channel classification{"classification"};
inline constexpr Channel persistence{"persistence"};
inline constexpr Channel cleanup{"cleanup"};
inline constexpr Channel duplicates{"duplicates"};
inline constexpr Channel permissions{"permissions"};

// A message the system writes: its channel, level and format, one "%{public}s" per argument. Every
// argument is public; none of them may be a path that has not gone through loggablePath.
struct Message {
    Channel channel;
    Level level;
    std::string_view format;
};

inline constexpr Message databaseUnavailable{persistence, Level::error,
                                             "Database unavailable, using memory: %{public}s"};
inline constexpr Message bookmarkFailed{permissions, Level::error, "Bookmark failed: %{public}s"};
inline constexpr Message assistantUnavailable{classification, Level::debug,
                                              "Assistant %{public}s unavailable: %{public}s"};

// The message's format with its placeholders filled in order; a missing argument leaves nothing.
std::string text(const Message& message, std::initializer_list<std::string_view> arguments);
void write(const Message& message, std::initializer_list<std::string_view> arguments);

// The switch is an atomic flag: each read and write is one lock-free access.
void setDiagnosticPathLogging(bool on);
bool isDiagnosticPathLoggingEnabled();

// The path relative to the home folder ("~", "~/a/b") or to "/" ("/a/b"), both normalised, with at
// most two components and "/…(+n)" counting those left out; whatever the switch says.
std::string redactPath(std::string_view path, std::string_view home);
// The path unchanged while the switch is on, else redactPath of it.
std::string loggablePath(std::string_view path, std::string_view home);
// As above with the user's real home folder.
std::string loggablePath(std::string_view path);

// A system error for a log line: its description (which may name a path) while the switch is on,
// else its code alone, an errno value by its symbolic name ("ENOENT").
std::string loggableError(const std::system_error& error);

} // namespace sorvik::SorvikLog
