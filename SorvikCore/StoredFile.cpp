/*
 * Prepares a folder for private data and changes files in it without leaving a partial file under
 * the final name. writeAtomically creates no folders, so preparePrivateFolder must have succeeded
 * for the folder before the first write. A failed system call is thrown as std::system_error
 * carrying its errno value.
 */
#include "SorvikCore/StoredFile.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sorvik::StoredFile {

namespace {

// The default argument reads errno where fail is called, so nothing that can change errno may come
// between the failing call and this one.
[[noreturn]] void fail(const char* what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

[[noreturn]] void refuse(const std::string& folder, const char* reason, int error) {
    throw std::system_error(error, std::generic_category(), folder + " " + reason);
}

std::string parentOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// Climbs to the nearest existing ancestor and creates folders on the way back: with only "/a"
// present, "/a/b/c" makes "/a/b" first.
void makeFolders(const std::string& path) {
    if (path.empty() || path == "/")
        return;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0)
        return;
    if (errno != ENOENT)
        fail("lstat");
    makeFolders(parentOf(path));
    // Another process may create the folder after the lstat, so EEXIST is no failure.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        fail("mkdir");
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        // A write may take fewer bytes than asked, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

void syncFolder(const std::string& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0)
        fail("fsync folder");
}

std::string stamp(Date when) {
    const auto seconds = static_cast<std::time_t>(when.unixSeconds());
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

std::string dataFolderPath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return PathUtilities::normalize(std::string(data) + "/Sorvik");
    return PathUtilities::appendingComponent(".local/share/Sorvik", SystemPaths::realHomeURL());
}

std::string preparePrivateFolder(const std::string& path) {
    makeFolders(path);
    struct stat info {};
    // lstat does not follow a final link, so the link itself is examined, not its target.
    if (::lstat(path.c_str(), &info) != 0)
        fail("lstat");
    if (S_ISLNK(info.st_mode))
        refuse(path, "is a symbolic link", ELOOP);
    if (!S_ISDIR(info.st_mode))
        refuse(path, "is not a folder", ENOTDIR);
    if (info.st_uid != ::geteuid())
        refuse(path, "belongs to another user", EACCES);
    // Never tightened: an existing folder may be shared on purpose, and its other users rely on its
    // mode. One that others can write to is refused, as they could replace what is stored in it.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refuse(path, "can be written by other users", EACCES);
    return path;
}

void writeAtomically(const std::string& path, std::string_view bytes) {
    const auto folder = parentOf(path);
    std::string temporary = path + ".tmp-XXXXXX";
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd)
        fail("mkostemp");
    try {
        if (::fchmod(fd.get(), 0600) != 0)
            fail("fchmod");
        writeAll(fd.get(), bytes);
        // The bytes must reach the disk before the rename, or a crash could leave the final name
        // on an incomplete file.
        if (::fsync(fd.get()) != 0)
            fail("fsync");
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            fail("rename");
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The rename has already happened: if this throws, the new bytes are in place but may not
    // survive a crash.
    syncFolder(folder);
}

std::string asideName(const std::string& path, Date when, int attempt) {
    const auto base = path + ".bad-" + stamp(when);
    return attempt == 1 ? base : base + "-" + std::to_string(attempt);
}

std::string moveAside(const std::string& path, Date when) {
    for (int attempt = 1;; ++attempt) {
        const auto target = asideName(path, when, attempt);
        // The kernel checks for the target and renames in one step, so a file that appears
        // meanwhile is not replaced.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        // Only a taken name is worth another attempt, and the 1000th gives up.
        if (errno != EEXIST || attempt == 1000)
            fail("rename aside");
    }
}

} // namespace sorvik::StoredFile
