// The bookmarks of the folders the user granted, kept in the user defaults as one JSON object of
// folder path to base64 bookmark bytes, read anew on every call. One mutex makes each call atomic
// with respect to the others on the same object.
#pragma once

#include "SorvikCore/BookmarkStore.hpp"
#include "SorvikPersistence/StoredDocument.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sorvik {

class UserDefaultsBookmarkStore final : public BookmarkStore {
public:
    static constexpr std::string_view storageKey = "Sorvik.Bookmarks.v1";
    static constexpr std::size_t sizeLimit = 4 * 1024 * 1024;

    // `folder` is the user-defaults folder (UserDefaults::standardFolder in the application).
    explicit UserDefaultsBookmarkStore(const std::string& folder);

    std::optional<BookmarkData> bookmarkData(std::string_view key) override;
    // Failures are logged, never reported: a key that is not UTF-8 or a failed write leaves the
    // stored bookmarks as they were. A stored file that cannot be read is moved aside first.
    void setBookmarkData(const BookmarkData& data, std::string_view key) override;
    void removeBookmark(std::string_view key) override;
    std::vector<std::string> allKeys() override;

    // Where an unreadable bookmarks file was moved before a change replaced it.
    std::optional<std::string> movedAsideFile();

private:
    using Bookmarks = std::map<std::string, BookmarkData, std::less<>>;

    // Empty when nothing is stored or what is stored cannot be read (then marked damaged).
    Bookmarks readBookmarks();
    void writeBookmarks(const Bookmarks& bookmarks);

    std::mutex mutex_;
    StoredDocument document_;
};

} // namespace sorvik
