/*
 * Turns messages into syslog lines and shortens paths and errors meant for them. A call to write
 * fills the message's format through text, then its channel picks the syslog priority and puts
 * subsystem and category in front. Nothing is shortened on that way, so callers must pass paths
 * through loggablePath, and errors through loggableError, beforehand. Both consult one
 * process-wide flag, which starts off.
 */
#include "SorvikCore/SorvikLog.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <atomic>
#include <cstring>
#include <string.h>
#include <syslog.h>
#include <vector>

namespace sorvik::SorvikLog {

namespace {

// Relaxed access is enough, as no other data is published through the flag.
std::atomic<bool> pathLogging{false};

int priority(Level level) {
    switch (level) {
    case Level::debug:
        return LOG_DEBUG;
    case Level::info:
        return LOG_INFO;
    case Level::notice:
        return LOG_NOTICE;
    case Level::error:
        return LOG_ERR;
    case Level::fault:
        return LOG_CRIT;
    }
    return LOG_NOTICE;
}

// Returns views into the given text, which must outlive them. Empty parts are dropped, so "/a//b/"
// gives "a" and "b".
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string Channel::line(std::string_view message) const {
    std::string out;
    out.reserve(subsystem.size() + category_.size() + message.size() + 4);
    out += '[';
    out += subsystem;
    out += ':';
    out += category_;
    out += "] ";
    out += message;
    return out;
}

void Channel::log(Level level, std::string_view message) const {
    // The message is data, never a format.
    syslog(priority(level), "%s", line(message).c_str());
}

std::string text(const Message& message, std::initializer_list<std::string_view> arguments) {
    constexpr std::string_view placeholder = "%{public}s";
    std::string out;
    auto next = arguments.begin();
    auto rest = message.format;
    // The search goes on in the rest of the format only, so a placeholder inside an argument is
    // copied as plain text. Arguments beyond the last placeholder are ignored.
    for (auto found = rest.find(placeholder); found != std::string_view::npos;
         found = rest.find(placeholder)) {
        out += rest.substr(0, found);
        if (next != arguments.end())
            out += *next++;
        rest.remove_prefix(found + placeholder.size());
    }
    out += rest;
    return out;
}

void write(const Message& message, std::initializer_list<std::string_view> arguments) {
    message.channel.log(message.level, text(message, arguments));
}

void setDiagnosticPathLogging(bool on) {
    pathLogging.store(on, std::memory_order_relaxed);
}

bool isDiagnosticPathLoggingEnabled() {
    return pathLogging.load(std::memory_order_relaxed);
}

std::string redactPath(std::string_view path, std::string_view home) {
    const auto normalPath = PathUtilities::normalize(path);
    const auto normalHome = PathUtilities::normalize(home);
    const auto below = PathUtilities::relativeComponents(normalPath, normalHome);
    std::vector<std::string_view> parts;
    if (below)
        parts.assign(below->begin(), below->end());
    else
        parts = components(normalPath);

    // With home "/home/u", the path "/home/u/a/b/c/d" has four parts below it and becomes
    // "~/a/b/…(+2)"; "/usr/lib/x" lies outside and becomes "/usr/lib/…(+1)".
    std::string out = below ? "~" : "";
    for (std::size_t i = 0; i < parts.size() && i < 2; ++i) {
        out += '/';
        out += parts[i];
    }
    // Only the root itself leaves no text here, as the home folder already gave "~".
    if (out.empty())
        out = "/";
    if (parts.size() > 2)
        out += "/\u2026(+" + std::to_string(parts.size() - 2) + ")";
    return out;
}

std::string loggablePath(std::string_view path, std::string_view home) {
    return isDiagnosticPathLoggingEnabled() ? std::string(path) : redactPath(path, home);
}

std::string loggablePath(std::string_view path) {
    return loggablePath(path, SystemPaths::realHomeURL());
}

std::string loggableError(const std::system_error& error) {
    if (isDiagnosticPathLoggingEnabled())
        return error.what();
    const auto& code = error.code();
    // Symbolic names exist for errno values only. Another category, or a number without a name,
    // falls through to the category's name and the number.
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        if (const char* name = strerrorname_np(code.value()))
            return name;
    return std::string(code.category().name()) + " " + std::to_string(code.value());
}

} // namespace sorvik::SorvikLog
