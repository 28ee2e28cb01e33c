// The files of the settings, bookmark and feedback stores: whatever a file holds, what a store reads
// from it is written back by its next change and read again unchanged, and a file it cannot read is
// moved aside rather than overwritten.
#include "SorvikCore/Uuid.hpp"
#include "SorvikPersistence/JSONFileFeedbackRepository.hpp"
#include "SorvikPersistence/UserDefaults.hpp"
#include "SorvikPersistence/UserDefaultsBookmarkStore.hpp"
#include "SorvikPersistence/UserDefaultsSettingsRepository.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "fuzz/ScratchFolder.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using namespace sorvik;

void put(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void settings(const std::string& folder) {
    const auto read = UserDefaultsSettingsRepository(folder).loadSettings();
    UserDefaultsSettingsRepository(folder).saveSettings(read);
    fuzz::require(UserDefaultsSettingsRepository(folder).loadSettings() == read,
                  "settings read are saved and read back unchanged");
}

void bookmarks(const std::string& folder) {
    UserDefaultsBookmarkStore store(folder);
    const auto keys = store.allKeys();
    std::vector<BookmarkData> data;
    for (const auto& key : keys)
        data.push_back(store.bookmarkData(key).value_or(BookmarkData{}));
    // Removing a key that is not there rewrites the file with everything read.
    std::string absent = "/fuzz";
    while (std::find(keys.begin(), keys.end(), absent) != keys.end())
        absent += "/x";
    store.removeBookmark(absent);
    UserDefaultsBookmarkStore again(folder);
    fuzz::require(again.allKeys() == keys, "bookmark keys survive a rewrite");
    for (std::size_t index = 0; index < keys.size(); ++index)
        fuzz::require(again.bookmarkData(keys[index]) == data[index], "bookmarks survive a rewrite");
}

void feedback(const std::string& path) {
    JSONFileFeedbackRepository repository(path);
    auto read = repository.allFeedback();
    // Removing an id that is not there rewrites the file with everything read.
    repository.removeFeedback(Uuid::random());
    // The file keeps its dates to the second.
    for (auto& record : read)
        record.createdAt = Date::fromUnixSeconds(std::floor(record.createdAt.unixSeconds()));
    fuzz::require(JSONFileFeedbackRepository(path).allFeedback() == read, "feedback survives a rewrite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFolder scratch("sorvik-stored-documents");
    const auto folder = scratch.fresh().string();
    const auto bytes = fuzz::text(data, size);
    put(UserDefaults::filePath(folder, UserDefaultsSettingsRepository::storageKey), bytes);
    put(UserDefaults::filePath(folder, UserDefaultsBookmarkStore::storageKey), bytes);
    put(folder + "/feedback.json", bytes);
    settings(folder);
    bookmarks(folder);
    feedback(folder + "/feedback.json");
    return 0;
}
