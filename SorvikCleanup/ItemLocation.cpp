/*
 * Holds an item as an open folder and a name within it, so later calls act on the folder that was
 * opened even if its path comes to mean something else. below() and reached() share open(), which
 * opens a base and then goes down to the item's parent without following links; they differ in how
 * the base is chosen and whether it may itself be a link. identified() follows links but accepts
 * only a folder with the expected identity. The first two throw std::system_error on failure, the
 * last returns none.
 */
#include "SorvikCleanup/ItemLocation.hpp"

#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace sorvik {

namespace {

// O_PATH needs no read permission on the folder itself, and the descriptor still serves as the
// starting point of the *at calls.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

[[noreturn]] void fail(int error) {
    throw std::system_error(error, std::generic_category());
}

// Empty pieces are dropped, so the leading slash left after cutting off a base does no harm:
// "/a/b" gives "a" and "b".
std::vector<std::string> componentsOf(std::string_view relative) {
    std::vector<std::string> components;
    while (!relative.empty()) {
        const auto end = std::min(relative.find('/'), relative.size());
        if (end > 0)
            components.emplace_back(relative.substr(0, end));
        relative.remove_prefix(std::min(end + 1, relative.size()));
    }
    return components;
}

// One folder at a time, each opened without following a link: for kernels without openat2.
UniqueFd walk(int base, const std::vector<std::string>& folders) {
    // Opens the base anew, so that the result has a descriptor of its own and the caller keeps the
    // one it passed.
    UniqueFd current(::openat(base, ".", folderFlags));
    for (const auto& folder : folders) {
        if (!current)
            break;
        // The next folder is opened from the current one before the assignment replaces it.
        current = UniqueFd(::openat(current.get(), folder.c_str(), folderFlags | O_NOFOLLOW));
    }
    return current;
}

UniqueFd openBeneath(int base, const std::vector<std::string>& folders) {
    // An item directly in the base has no folders between, and openat2 would refuse an empty path.
    if (folders.empty())
        return UniqueFd(::openat(base, ".", folderFlags));
    std::string relative;
    for (const auto& folder : folders)
        relative += (relative.empty() ? "" : "/") + folder;
    open_how how{};
    how.flags = folderFlags;
    // Refuses a link in any component, not just the last as O_NOFOLLOW does, and any step that
    // leaves the base.
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    const auto fd = ::syscall(SYS_openat2, base, relative.c_str(), &how, sizeof how);
    if (fd >= 0)
        return UniqueFd(static_cast<int>(fd));
    // Without openat2 (an old kernel, or a filter that refuses it) the walk gives the same answer.
    if (errno == ENOSYS || errno == EPERM)
        return walk(base, folders);
    return UniqueFd();
}

// A folder nobody but the administrator can change, so a link in it is part of the system's layout.
bool isAdministrators(const std::string& path) {
    // stat follows links, so a link is judged by the folder it leads to. A folder such as /tmp,
    // writable by everyone, fails the mode test although root owns it.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == 0 &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

ItemLocation::ItemLocation(UniqueFd folder, std::string name, std::string path)
    : folder_(std::move(folder)), name_(std::move(name)), path_(std::move(path)) {}

ItemLocation ItemLocation::below(const std::string& base, const std::string& path) {
    return open(base, path, O_NOFOLLOW);
}

ItemLocation ItemLocation::open(const std::string& base, const std::string& path, int baseFlags) {
    const auto root = PathUtilities::normalize(base);
    const auto item = PathUtilities::normalize(path);
    // The character after the root must be a slash: with root "/a/b", the item "/a/bc" shares the
    // prefix but is not inside. Equality is tested first, so the index stays within the item.
    if (!item.starts_with(root) || item == root || (root != "/" && item[root.size()] != '/'))
        fail(EINVAL);
    auto components = componentsOf(std::string_view(item).substr(root.size()));
    auto name = std::move(components.back());
    components.pop_back();
    // The flags affect only the base's last component; links above it are followed in either case.
    const UniqueFd top(::open(root.c_str(), folderFlags | baseFlags));
    if (!top)
        fail(errno);
    auto folder = openBeneath(top.get(), components);
    if (!folder)
        fail(errno);
    return ItemLocation(std::move(folder), std::move(name), item);
}

ItemLocation ItemLocation::reached(const std::string& path) {
    const auto item = PathUtilities::normalize(path);
    // Running as the administrator, every folder is the administrator's: then no link is followed.
    std::string base = "/";
    if (::geteuid() != 0 && isAdministrators(base)) {
        // Only the parent's folders are tried, so the base never reaches the item itself and
        // open() still finds a name below it.
        const auto folders = componentsOf(TrashFileOperations::parentOf(item));
        for (const auto& folder : folders) {
            const auto next = PathUtilities::appendingComponent(folder, base);
            // Stops at the first folder others can change. For "/home/u/docs/f", with "/home/u"
            // owned by the user, the base is "/home", and "u" and "docs" must then be real
            // folders.
            if (!isAdministrators(next))
                break;
            base = next;
        }
    }
    // The base itself may be a link of the system's layout.
    return open(base, item, 0);
}

std::optional<ItemLocation> ItemLocation::identified(const std::string& path, const FolderIdentity& folder) {
    const auto item = PathUtilities::normalize(path);
    const std::string name(PathUtilities::lastComponent(item));
    if (item == "/" || name.empty())
        return std::nullopt;
    UniqueFd reached(::open(TrashFileOperations::parentOf(item).c_str(), folderFlags));
    // The identity is read from the open descriptor, so the folder compared is the one kept. An
    // identity that cannot be read also differs from the expected one.
    if (!reached || LiveCleanupFileSystem::identityOf(reached.get()) != folder)
        return std::nullopt;
    return ItemLocation(std::move(reached), name, item);
}

// Taken from the stored path as text; it may no longer lead to the open folder if that was
// renamed.
std::string ItemLocation::folderPath() const {
    return TrashFileOperations::parentOf(path_);
}

// Looks the name up in the open folder at each call, so the answer is current and the path is not
// walked again.
FileSystemFacts ItemLocation::facts() const {
    return LiveCleanupFileSystem::factsAt(folder_.get(), name_.c_str());
}

std::optional<FolderIdentity> ItemLocation::folderIdentity() const {
    return LiveCleanupFileSystem::identityOf(folder_.get());
}

} // namespace sorvik
