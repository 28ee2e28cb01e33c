/*
 * Builds a folder tree below a uniquely named root and takes it down again. Functions that create
 * an item turn its relative path into a full one with url(), make the missing parents, write or
 * link the item and set a given date last, since writing would change it. Permission changes go
 * through lock(), which notes each path so that remove(), also run by the destructor, can open it
 * again before deleting. removeStaleFixtures() needs no builder and finds left-over roots by their
 * names alone.
 */
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include "SorvikCore/UniqueFd.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikTestSupport/FixtureError.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace sorvik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view rootPrefix = "SorvikFixture-";
constexpr std::int64_t fillBufferSize = 1'048'576;

fs::path resolvedFolder(const fs::path& folder) {
    return fs::weakly_canonical(folder);
}

void createParentFolders(const fs::path& item) {
    if (item.has_parent_path())
        fs::create_directories(item.parent_path());
}

[[noreturn]] void throwFileSystemError(const fs::path& item) {
    throw fs::filesystem_error("cannot write", item, std::error_code(errno, std::generic_category()));
}

// A plain, not atomic, write that replaces an existing file.
void writeContents(const fs::path& item, std::string_view bytes) {
    const UniqueFd fd(::open(item.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd)
        throwFileSystemError(item);
    while (!bytes.empty()) {
        const auto written = ::write(fd.get(), bytes.data(), bytes.size());
        if (written <= 0)
            throwFileSystemError(item);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// errno right after a failed call; a write that returned 0 leaves it unset.
int lastError() {
    return errno != 0 ? errno : EIO;
}

void writeSized(const fs::path& item, std::int64_t size, bool sparse) {
    const UniqueFd fd(::open(item.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd)
        throw FixtureError(errno, item.string());
    if (sparse) {
        // The file is empty after O_TRUNC, so this only extends it: the content reads as zero
        // bytes, not as 'Z'.
        if (::ftruncate(fd.get(), size) != 0)
            throw FixtureError(errno, item.string());
        return;
    }
    // Leaves the empty file that open made; a negative size must not reach the cast below, where
    // it would become huge.
    if (size <= 0)
        return;
    // One buffer serves all turns: 2,500,000 bytes go out as 1,048,576, 1,048,576 and 402,848 when
    // every write is complete. After a short write the next one may start at the buffer's
    // beginning again, as its bytes are all equal.
    const std::string buffer(static_cast<std::size_t>(std::min(size, fillBufferSize)), 'Z');
    for (std::int64_t left = size; left > 0;) {
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(left, std::ssize(buffer)));
        errno = 0;
        const auto written = ::write(fd.get(), buffer.data(), chunk);
        if (written <= 0)
            throw FixtureError(lastError(), item.string());
        left -= written;
    }
}

// Gives folders below `item` back their permissions, parents before children, so that the tree
// can be removed; files and links are left alone.
void restorePermissions(const fs::path& item) {
    struct stat status {};
    // lstat, so that a link to a folder is not followed and nothing outside the tree has its mode
    // changed.
    if (::lstat(item.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    ::chmod(item.c_str(), 0755);
    std::error_code error;
    for (fs::directory_iterator it(item, error), end; !error && it != end; it.increment(error))
        restorePermissions(it->path());
}

// The path without "." components, doubled or trailing separators; links are not resolved.
std::string standardized(const fs::path& item) {
    auto text = item.lexically_normal().string();
    // lexically_normal keeps one trailing separator: "/tmp/a//./b/" becomes "/tmp/a/b/" and then
    // "/tmp/a/b". A lone "/" stays.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

FixtureBuilder::FixtureBuilder(std::string_view name, const std::optional<fs::path>& baseDirectory) {
    const auto base = resolvedFolder(baseDirectory.value_or(fs::temp_directory_path()));
    // The UUID keeps builders of the same name apart. The name must not contain "/", or the root's
    // last component would lose the prefix that remove() looks for.
    root_ = base / (std::string(rootPrefix) + std::string(name) + "-" + Uuid::random().string());
    fs::create_directories(root_);
}

FixtureBuilder::~FixtureBuilder() {
    remove();
}

fs::path FixtureBuilder::url(std::string_view relative) const {
    // Joined as text: joining paths would let a leading "/" replace the root and reach outside it.
    return relative.empty() ? root_ : fs::path(root_.string() + "/" + std::string(relative));
}

// A folder's date lasts until an item is added or removed directly in it, so fill the folder first
// or date it later with setDirectoryModificationDates().
fs::path FixtureBuilder::directory(std::string_view relative, const std::optional<Date>& modified) {
    const auto item = url(relative);
    fs::create_directories(item);
    if (modified)
        setModificationDate(*modified, relative);
    return item;
}

fs::path FixtureBuilder::file(std::string_view relative, std::int64_t size,
                              const std::optional<Date>& modified) {
    return sizedFile(relative, size, false, modified);
}

fs::path FixtureBuilder::sparseFile(std::string_view relative, std::int64_t size,
                                    const std::optional<Date>& modified) {
    return sizedFile(relative, size, true, modified);
}

fs::path FixtureBuilder::sizedFile(std::string_view relative, std::int64_t size, bool sparse,
                                   const std::optional<Date>& modified) {
    const auto item = url(relative);
    createParentFolders(item);
    writeSized(item, size, sparse);
    if (modified)
        setModificationDate(*modified, relative);
    return item;
}

fs::path FixtureBuilder::file(std::string_view relative, std::string_view contents,
                              const std::optional<Date>& modified) {
    const auto item = url(relative);
    createParentFolders(item);
    writeContents(item, contents);
    if (modified)
        setModificationDate(*modified, relative);
    return item;
}

std::string FixtureBuilder::patternBytes(std::uint8_t pattern, std::int64_t size) {
    // The size must not be negative: the cast would ask for a huge string. The whole content is
    // held in memory, unlike the filler of writeSized().
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes everywhere. Bits 16 to
    // 23 are taken because the lowest bits of such a generator repeat after few steps. Pattern 0
    // goes through the states 12,345 and 3,554,416,254 and so begins with 0x00 and 0xDC.
    auto state = static_cast<std::uint32_t>(pattern * 2'654'435'761u);
    for (auto& byte : bytes) {
        state = state * 1'103'515'245u + 12'345u;
        byte = static_cast<char>((state >> 16) & 0xFF);
    }
    return bytes;
}

fs::path FixtureBuilder::patternFile(std::string_view relative, std::uint8_t pattern, std::int64_t size,
                                     const std::optional<Date>& modified) {
    return file(relative, patternBytes(pattern, size), modified);
}

// The destination does not go through url(): a relative one is resolved from the link's own
// folder, so "a/link" to "b" points at "a/b". It need not exist.
fs::path FixtureBuilder::symbolicLink(std::string_view relative, const std::string& destination) {
    const auto item = url(relative);
    createParentFolders(item);
    fs::create_symlink(destination, item);
    return item;
}

fs::path FixtureBuilder::hardLink(std::string_view relative, std::string_view existing) {
    const auto item = url(relative);
    createParentFolders(item);
    fs::create_hard_link(url(existing), item);
    return item;
}

void FixtureBuilder::setModificationDate(Date date, std::string_view relative) {
    const double unix = date.unixSeconds();
    // floor rather than truncation keeps the nanoseconds from being negative before 1970: -1.25
    // gives -2 seconds and 750,000,000 nanoseconds.
    const double seconds = std::floor(unix);
    const timespec time{static_cast<time_t>(seconds), static_cast<long>((unix - seconds) * 1e9)};
    const timespec times[2] = {time, time};
    if (::utimensat(AT_FDCWD, url(relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw FixtureError(errno, std::string(relative));
}

void FixtureBuilder::setDirectoryModificationDates(std::string_view under, Date date,
                                                   const std::set<std::string>& except) {
    const auto start = url(under);
    std::vector<fs::path> folders{start};
    std::error_code error;
    const auto options = fs::directory_options::skip_permission_denied;
    for (fs::recursive_directory_iterator it(start, options, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code statusError;
        const auto status = it->symlink_status(statusError);
        if (!statusError && fs::is_directory(status))
            folders.push_back(it->path());
    }

    std::set<std::string> exceptions;
    for (const auto& relative : except)
        exceptions.insert(standardized(url(relative)));

    const auto rootPath = standardized(root_);
    for (const auto& folder : folders) {
        const auto folderPath = standardized(folder);
        if (exceptions.contains(folderPath))
            continue;
        // Back to a relative path, which setModificationDate() joins to the root again: below
        // "/tmp/F", "/tmp/F/a/b" gives "a/b", and the root itself gives "".
        const auto relative =
            folderPath.size() > rootPath.size() ? folderPath.substr(rootPath.size() + 1) : "";
        setModificationDate(date, relative);
    }
}

void FixtureBuilder::makeUnreadable(std::string_view relative) {
    lock(relative, 0);
}

void FixtureBuilder::makeUnsearchable(std::string_view relative) {
    lock(relative, 0444);
}

void FixtureBuilder::lock(std::string_view relative, mode_t mode) {
    const auto item = url(relative);
    if (::chmod(item.c_str(), mode) != 0)
        throw FixtureError(errno, std::string(relative));
    lockedPaths_.push_back(item.string());
}

void FixtureBuilder::remove() {
    // Newest first: a folder locked after an item inside it must open before that item can be
    // reached again.
    for (auto locked = lockedPaths_.rbegin(); locked != lockedPaths_.rend(); ++locked)
        ::chmod(locked->c_str(), 0755);
    lockedPaths_.clear();
    if (!root_.filename().string().starts_with(rootPrefix))
        return;
    // The destructor calls this, and an exception leaving it would end the process, so a failed
    // removal is ignored.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Cannot tell a left-over root from one still in use, so call it before a builder of the same name
// works in that folder.
void FixtureBuilder::removeStaleFixtures(std::string_view name, const fs::path& folder) {
    std::error_code error;
    const auto resolved = fs::weakly_canonical(folder, error);
    if (error)
        return;
    // The closing "-" keeps the name "scan" from matching a root named for "scanner".
    const auto prefix = std::string(rootPrefix) + std::string(name) + "-";
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(resolved, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(prefix))
            stale.push_back(it->path());
    for (const auto& item : stale) {
        // A run that was cut off never gave its permissions back, and no list of locked paths
        // survives it.
        restorePermissions(item);
        std::error_code ignored;
        fs::remove_all(item, ignored);
    }
}

} // namespace sorvik
