// The mount table as /proc/self/mountinfo lists it: any text is read, its odd lines skipped, and
// every mount read is found again at its mount point.
#include "SorvikCore/MountTable.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    const auto table = MountTable::parse(fuzz::text(data, size));
    for (const auto& entry : table.entries())
        fuzz::require(table.entryAt(entry.mountPoint).has_value(), "a mount is found at its mount point");
    return 0;
}
