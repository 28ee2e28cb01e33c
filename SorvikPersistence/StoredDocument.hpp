// The one file in which a small store keeps its data: read whole under a size limit, replaced
// atomically, and never overwritten while it holds something the store could not read: such a file
// is moved aside ("<name>.bad-<date>") before the next write, and the store can say where it went.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

// Not synchronised: the owning store calls it under its own lock.
class StoredDocument {
public:
    StoredDocument(std::string path, std::size_t limit) : path_(std::move(path)), limit_(limit) {}

    const std::string& path() const { return path_; }

    // The file's bytes; none when there is no file. A file that exists but cannot be read (not a
    // regular file, too large, no permission) also gives none and counts as damaged.
    std::optional<std::string> read();
    // The store could not decode what `read` returned.
    void markDamaged() { damaged_ = true; }
    bool isDamaged() const { return damaged_; }

    // Replaces the file with these bytes, creating its folder private to the user. A file found
    // damaged by the last read is moved aside first; when that fails nothing is written. Throws
    // std::system_error.
    void write(std::string_view bytes);
    // Deletes the file; a missing file is no failure. Throws std::system_error.
    void remove();

    // Where the damaged file was moved, once it has been.
    const std::optional<std::string>& movedAside() const { return movedAside_; }

private:
    void moveDamagedAside();

    std::string path_;
    std::size_t limit_;
    bool damaged_ = false;
    std::optional<std::string> movedAside_;
};

} // namespace sorvik
