// ISO 8601 dates of the feedback file: any text is refused or read as a date that is written and
// read back to the same second, and any date is either written so or refused.
#include "SorvikPersistence/Iso8601.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <cmath>
#include <cstring>

namespace {

using namespace sorvik;

void writesBack(Date date) {
    const auto written = Iso8601::format(date);
    if (!written)
        return;
    const auto again = Iso8601::parse(*written);
    fuzz::require(again == Date::fromUnixSeconds(std::floor(date.unixSeconds())),
                  "a date written is read back to its second");
    fuzz::require(Iso8601::format(*again) == written, "a date read back is written the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto date = Iso8601::parse(fuzz::text(data, size))) {
        fuzz::require(Iso8601::format(*date).has_value(), "every date read can be written");
        writesBack(*date);
    }
    // The same bytes as seconds since the reference date.
    if (double seconds = 0; size >= sizeof seconds) {
        std::memcpy(&seconds, data, sizeof seconds);
        writesBack(Date{seconds});
    }
    return 0;
}
