#include "SorvikTestSupport/FixtureError.hpp"

#include <cstring>

namespace sorvik {

namespace {

// Fixtures may be built on several test threads, so the reentrant form of strerror.
std::string systemMessage(int errorNumber) {
    char buffer[256];
    return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

} // namespace

FixtureError::FixtureError(int errorNumber, std::string path)
    : errorNumber_(errorNumber), path_(std::move(path)),
      description_(systemMessage(errorNumber) + " (" + path_ + ")") {}

} // namespace sorvik
