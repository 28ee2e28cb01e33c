// Bookmarks held in memory for the life of the object, behind one mutex.
#pragma once

#include "SorvikCore/BookmarkStore.hpp"

#include <map>
#include <mutex>

namespace sorvik {

class InMemoryBookmarkStore final : public BookmarkStore {
public:
    std::optional<BookmarkData> bookmarkData(std::string_view key) override;
    void setBookmarkData(const BookmarkData& data, std::string_view key) override;
    void removeBookmark(std::string_view key) override;
    std::vector<std::string> allKeys() override;

private:
    std::mutex mutex_;
    std::map<std::string, BookmarkData, std::less<>> state_;
};

} // namespace sorvik
