/*
 * Takes the system clock's Unix time as fractional seconds and shifts it to the 2001 reference
 * date.
 */
#include "SorvikCore/Date.hpp"

#include <chrono>

namespace sorvik {

Date Date::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromUnixSeconds(std::chrono::duration<double>(since).count());
}

} // namespace sorvik
