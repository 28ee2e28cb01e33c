// A moment in time as seconds since 2001-01-01 00:00:00 UTC, the form every stored record uses.
#pragma once

#include <compare>
#include <functional>
#include <optional>

namespace sorvik {

struct Date {
    // Unix time of the reference date 2001-01-01 00:00:00 UTC.
    static constexpr double referenceUnixSeconds = 978307200.0;

    double secondsSinceReference = 0;

    static Date now();
    static Date fromUnixSeconds(double unix) { return Date{unix - referenceUnixSeconds}; }
    double unixSeconds() const { return secondsSinceReference + referenceUnixSeconds; }

    Date adding(double seconds) const { return Date{secondsSinceReference + seconds}; }
    double secondsSince(Date other) const { return secondsSinceReference - other.secondsSinceReference; }

    friend auto operator<=>(const Date&, const Date&) = default;
};

// Stored form of a date; 0 stands for "no date", so the reference instant itself reads back as none.
inline double storedSeconds(Date date) {
    return date.secondsSinceReference;
}
inline double storedSeconds(const std::optional<Date>& date) {
    return date ? date->secondsSinceReference : 0;
}
inline std::optional<Date> dateFromStoredSeconds(double seconds) {
    if (seconds == 0)
        return std::nullopt;
    return Date{seconds};
}

} // namespace sorvik

template <> struct std::hash<sorvik::Date> {
    std::size_t operator()(sorvik::Date date) const noexcept {
        return std::hash<double>{}(date.secondsSinceReference);
    }
};
