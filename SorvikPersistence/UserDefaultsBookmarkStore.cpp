/*
 * Turns lookups and changes into passes over the whole file: a change reads the map, alters it in
 * memory and writes all of it back. The read must come first, since it also refreshes the
 * document's damage flag, by which the write decides whether to move the old file aside. The
 * private helpers take no lock and rely on the public method holding it; the mutex is not
 * recursive, so they must not lock it again.
 */
#include "SorvikPersistence/UserDefaultsBookmarkStore.hpp"

#include "SorvikCore/Base64.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikPersistence/UserDefaults.hpp"

#include <algorithm>
#include <system_error>

namespace sorvik {

UserDefaultsBookmarkStore::UserDefaultsBookmarkStore(const std::string& folder)
    : document_(UserDefaults::filePath(folder, storageKey), sizeLimit) {}

std::optional<BookmarkData> UserDefaultsBookmarkStore::bookmarkData(std::string_view key) {
    const std::lock_guard lock(mutex_);
    const auto bookmarks = readBookmarks();
    const auto found = bookmarks.find(key);
    if (found == bookmarks.end())
        return std::nullopt;
    return found->second;
}

void UserDefaultsBookmarkStore::setBookmarkData(const BookmarkData& data, std::string_view key) {
    const std::lock_guard lock(mutex_);
    // From an unreadable file this starts empty, so the file written next holds this bookmark
    // alone; the earlier ones stay in the file moved aside.
    auto bookmarks = readBookmarks();
    bookmarks.insert_or_assign(std::string(key), data);
    writeBookmarks(bookmarks);
}

void UserDefaultsBookmarkStore::removeBookmark(std::string_view key) {
    const std::lock_guard lock(mutex_);
    auto bookmarks = readBookmarks();
    if (const auto found = bookmarks.find(key); found != bookmarks.end())
        bookmarks.erase(found);
    // Written even when the key was absent, so removing an unknown key can still create the file
    // or move a damaged one aside.
    writeBookmarks(bookmarks);
}

std::vector<std::string> UserDefaultsBookmarkStore::allKeys() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, data] : readBookmarks())
        keys.push_back(key);
    // Starting from byte order keeps canonically equal keys in a fixed order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return text::canonicalLess(a, b); });
    return keys;
}

std::optional<std::string> UserDefaultsBookmarkStore::movedAsideFile() {
    const std::lock_guard lock(mutex_);
    return document_.movedAside();
}

UserDefaultsBookmarkStore::Bookmarks UserDefaultsBookmarkStore::readBookmarks() {
    const auto bytes = document_.read();
    if (!bytes)
        return {};
    try {
        const auto stored = json::parse(*bytes);
        json::requireObject(stored, "bookmarks");
        Bookmarks bookmarks;
        for (const auto& [key, value] : stored.items()) {
            const auto data = Base64::decoded(json::decode<std::string>(value));
            // Thrown only to reach the handler below, which drops the entries decoded so far along
            // with this one.
            if (!data)
                throw DecodingError("bookmark \"" + key + "\": not base64");
            bookmarks.emplace(key, BookmarkData(data->begin(), data->end()));
        }
        return bookmarks;
    } catch (const DecodingError&) {
    } catch (const Json::exception&) {
    }
    // One value of another kind makes the whole map unreadable, as a partial map would lose grants
    // silently at the next write.
    document_.markDamaged();
    return {};
}

void UserDefaultsBookmarkStore::writeBookmarks(const Bookmarks& bookmarks) {
    try {
        Json stored = Json::object();
        for (const auto& [key, data] : bookmarks)
            stored[key] = Base64::encoded(std::string(data.begin(), data.end()));
        // The dump throws on text that is not UTF-8 before the write is entered, so a bad key
        // leaves even a damaged file where it is.
        document_.write(stored.dump());
    } catch (const Json::exception& error) {
        SorvikLog::persistence.error(std::string("Bookmarks not saved: ") + error.what());
    } catch (const std::system_error& error) {
        SorvikLog::persistence.error("Bookmarks not saved: " + SorvikLog::loggableError(error));
    }
}

} // namespace sorvik
