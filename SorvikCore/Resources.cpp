/*
 * Finds the resources folder from the running executable and reads files under a size cap. The
 * first call to directory() runs the search and keeps its result, found or not, for the life of
 * the process; path() joins a name onto that folder without checking that the file exists.
 * readRegularFile is independent of the search: it checks the type and size on the open
 * descriptor, so the file checked is the file read.
 */
#include "SorvikCore/Resources.hpp"

#include "SorvikCore/UniqueFd.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sorvik::resources {

namespace {

std::optional<std::string> locate() {
    std::error_code error;
    const auto executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    const auto folder = executable.parent_path();
    // For /opt/app/bin/x the order is /opt/app/bin/resources, /opt/app/resources,
    // /opt/app/share/sorvik/resources; the first existing directory wins.
    const std::array candidates{folder / "resources", folder.parent_path() / "resources",
                                folder.parent_path() / "share" / "sorvik" / "resources"};
    for (const auto& candidate : candidates)
        if (std::filesystem::is_directory(candidate, error))
            return candidate.string();
    return std::nullopt;
}

} // namespace

const std::optional<std::string>& directory() {
    static const std::optional<std::string> found = locate();
    return found;
}

std::optional<std::string> path(const std::string& relative) {
    if (!directory())
        return std::nullopt;
    return *directory() + "/" + relative;
}

std::string readRegularFile(const std::string& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could refuse it.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "open");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), "fstat");
    if (!S_ISREG(info.st_mode))
        throw std::system_error(EINVAL, std::generic_category(), "not a regular file");
    // Refuses an oversized file before reading any of it; the loop checks again because the file
    // can grow after this point.
    if (static_cast<std::size_t>(info.st_size) > limit)
        throw std::system_error(EFBIG, std::generic_category(), "file too large");

    std::string contents;
    std::array<char, 65536> buffer{};
    for (;;) {
        const auto got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            // A signal interrupted the call before any data arrived, so retrying loses nothing.
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "read");
        }
        if (got == 0)
            return contents;
        // Tested before appending, so contents never exceeds the limit: with a limit of 100000,
        // 65536 bytes held and 40000 more read make 105536 and throw.
        if (contents.size() + static_cast<std::size_t>(got) > limit)
            throw std::system_error(EFBIG, std::generic_category(), "file too large");
        contents.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

} // namespace sorvik::resources
