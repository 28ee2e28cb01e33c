/*
 * Keeps bookmarks in a map, with each call holding the mutex for its whole length and handing out
 * copies.
 */
#include "SorvikCore/InMemoryBookmarkStore.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>

namespace sorvik {

std::optional<BookmarkData> InMemoryBookmarkStore::bookmarkData(std::string_view key) {
    const std::lock_guard lock(mutex_);
    // The map's transparent comparison lets the string_view be looked up without building a
    // std::string.
    const auto found = state_.find(key);
    if (found == state_.end())
        return std::nullopt;
    return found->second;
}

void InMemoryBookmarkStore::setBookmarkData(const BookmarkData& data, std::string_view key) {
    const std::lock_guard lock(mutex_);
    // The map compares keys as bytes, so two canonically equal spellings hold separate bookmarks
    // and both appear in allKeys.
    state_.insert_or_assign(std::string(key), data);
}

void InMemoryBookmarkStore::removeBookmark(std::string_view key) {
    const std::lock_guard lock(mutex_);
    // Removing a key that is not stored does nothing.
    if (const auto found = state_.find(key); found != state_.end())
        state_.erase(found);
}

std::vector<std::string> InMemoryBookmarkStore::allKeys() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(state_.size());
    for (const auto& [key, data] : state_)
        keys.push_back(key);
    // Starting from byte order keeps canonically equal keys in a fixed order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return text::canonicalLess(a, b); });
    return keys;
}

} // namespace sorvik
