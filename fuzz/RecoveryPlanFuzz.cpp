// Whatever stands at the recovery plan's name beside an intact store, with no recovery under way
// (no fresh file, no log moved aside): the store opens with its history, and the plan's name is free
// afterwards, the thing that stood there passed over or moved aside.
#include "SorvikCore/CleanupOperation.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "fuzz/ScratchFolder.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace sorvik;

const CleanupOperation& storedOperation() {
    static const CleanupOperation operation{
        Uuid::random(), Date{1000}, Date{1001}, CleanupOperationState::completed, false, 4096, 4096, 1};
    return operation;
}

// The bytes of a closed store that holds one operation.
const std::string& intactStore() {
    static const std::string bytes = [] {
        static fuzz::ScratchFolder made("sorvik-plan-store");
        const auto path = (made.fresh() / "Sorvik.sqlite").string();
        {
            SQLiteStore store(path);
            store.saveOperation(storedOperation());
        }
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    return bytes;
}

void write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& intact = intactStore();
    static fuzz::ScratchFolder scratch("sorvik-plan");
    const auto path = (scratch.fresh() / "Sorvik.sqlite").string();
    write(path, intact);
    write(path + "-recovery", fuzz::text(data, size));

    SQLiteStore store(path);
    fuzz::require(!store.recovery(), "nothing is told of a recovery that never was");
    const auto operations = store.recentOperations(2);
    fuzz::require(operations.size() == 1 && operations.front().id == storedOperation().id,
                  "the store opens with its history");
    fuzz::require(!std::filesystem::exists(std::filesystem::symlink_status(path + "-recovery")),
                  "the plan's name is free");
    return 0;
}
