// Opaque bookmark bytes by text key; the permission handling keys each granted folder's bookmark by
// the folder's normalised path. Callable from any thread; never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

using BookmarkData = std::vector<std::uint8_t>;

class BookmarkStore {
public:
    virtual ~BookmarkStore() = default;

    // The bytes stored under exactly this key.
    virtual std::optional<BookmarkData> bookmarkData(std::string_view key) = 0;
    // Stores the bytes under the key, replacing earlier ones.
    virtual void setBookmarkData(const BookmarkData& data, std::string_view key) = 0;
    // An absent key changes nothing.
    virtual void removeBookmark(std::string_view key) = 0;
    // Every key with bytes, ascending in canonical text order.
    virtual std::vector<std::string> allKeys() = 0;
};

} // namespace sorvik
