// The failure of a system call made by a fixture builder: the error number read right after the
// call and the path the call concerned.
#pragma once

#include <exception>
#include <string>

namespace sorvik {

class FixtureError : public std::exception {
public:
    FixtureError(int errorNumber, std::string path);

    int errorNumber() const { return errorNumber_; }
    const std::string& path() const { return path_; }
    // The system's message for the error number, then the path in parentheses.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const FixtureError& a, const FixtureError& b) {
        return a.errorNumber_ == b.errorNumber_ && a.path_ == b.path_;
    }

private:
    int errorNumber_;
    std::string path_;
    std::string description_;
};

} // namespace sorvik
