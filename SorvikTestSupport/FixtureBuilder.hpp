// A throw-away folder tree on the real file system for tests and benchmarks: files of exact sizes,
// contents and dates, links, and items that cannot be read. Items are addressed by paths relative
// to the root ("" is the root itself); the tree is removed when the builder is destroyed.
#pragma once

#include "SorvikCore/Date.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace sorvik {

// Used from one thread at a time. Failing system calls of the builder's own (open, set length,
// write, set times, change mode) throw FixtureError; creating folders and links, writing given
// contents and listing throw std::filesystem::filesystem_error.
class FixtureBuilder {
public:
    // Creates "SorvikFixture-<name>-<UUID>" in the base folder (the temporary folder when none),
    // after resolving the base folder's symbolic links.
    explicit FixtureBuilder(std::string_view name,
                            const std::optional<std::filesystem::path>& baseDirectory = std::nullopt);
    ~FixtureBuilder();
    FixtureBuilder(const FixtureBuilder&) = delete;
    FixtureBuilder& operator=(const FixtureBuilder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The root, "/" and the relative path, so that a leading "/" stays below the root; touches
    // nothing and does not check that ".." components keep the path inside the root.
    std::filesystem::path url(std::string_view relative) const;
    std::string path(std::string_view relative) const { return url(relative).string(); }

    // Creates the folder and its missing parents; an existing folder is accepted.
    std::filesystem::path directory(std::string_view relative, const std::optional<Date>& modified = {});
    // Writes `size` bytes "Z" (0x5A), so that equal-size files are identical; replaces an existing file.
    std::filesystem::path file(std::string_view relative, std::int64_t size,
                               const std::optional<Date>& modified = {});
    // Writes exactly these bytes, replacing an existing file.
    std::filesystem::path file(std::string_view relative, std::string_view contents,
                               const std::optional<Date>& modified = {});
    // Sets the length without writing data: on file systems with holes the file holds almost no blocks.
    std::filesystem::path sparseFile(std::string_view relative, std::int64_t size,
                                     const std::optional<Date>& modified = {});
    // Writes `size` pseudo-random bytes seeded by `pattern`: equal seeds give equal contents, and a
    // longer file begins with the bytes of a shorter one.
    std::filesystem::path patternFile(std::string_view relative, std::uint8_t pattern, std::int64_t size,
                                      const std::optional<Date>& modified = {});
    // The link's target is `destination` exactly as given.
    std::filesystem::path symbolicLink(std::string_view relative, const std::string& destination);
    std::filesystem::path hardLink(std::string_view relative, std::string_view existing);

    // Sets access and modification time of the item itself, never of a link's target.
    void setModificationDate(Date date, std::string_view relative);
    // Dates the folder and every folder below it (not links to folders), except the folders
    // listed; stops at the first failure.
    void setDirectoryModificationDates(std::string_view under, Date date,
                                       const std::set<std::string>& except);
    // Mode 000; the permissions are given back before the tree is removed.
    void makeUnreadable(std::string_view relative);
    // Mode 0444 on a folder: its names can be listed, but none of its entries examined. Given back
    // as makeUnreadable's are.
    void makeUnsearchable(std::string_view relative);

    // Gives back the permissions taken and removes the root. Never fails; harmless to repeat.
    void remove();

    // Removes fixture folders of this name left in a folder by earlier runs. Never fails.
    static void removeStaleFixtures(std::string_view name, const std::filesystem::path& folder);
    static Date daysAgo(double days, Date from) { return from.adding(-days * 86'400); }

    // The contents patternFile writes.
    static std::string patternBytes(std::uint8_t pattern, std::int64_t size);

private:
    void lock(std::string_view relative, mode_t mode);
    std::filesystem::path sizedFile(std::string_view relative, std::int64_t size, bool sparse,
                                    const std::optional<Date>& modified);

    std::filesystem::path root_;
    std::vector<std::string> lockedPaths_;
};

} // namespace sorvik
