#include "SorvikScanner/CloneIdentity.hpp"

#include <array>
#include <cstring>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <openssl/evp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <vector>

namespace sorvik::CloneIdentity {

namespace {

// Extents asked for per call; a reflinked file rarely has more, and longer maps take more calls.
constexpr std::uint32_t extentsPerCall = 128;

// Flags under which an extent's physical place says nothing about which blocks hold the data.
constexpr std::uint32_t placeUnknown = FIEMAP_EXTENT_UNKNOWN | FIEMAP_EXTENT_DELALLOC |
                                       FIEMAP_EXTENT_DATA_INLINE | FIEMAP_EXTENT_DATA_TAIL |
                                       FIEMAP_EXTENT_NOT_ALIGNED;

struct Place {
    std::uint64_t logical;
    std::uint64_t physical;
    std::uint64_t length;
};

// Every extent of the file, or none when one is not shared or has no known place.
std::optional<std::vector<Place>> sharedExtents(int fd) {
    std::vector<unsigned char> buffer(sizeof(fiemap) + extentsPerCall * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    std::vector<Place> places;
    std::uint64_t start = 0;
    for (;;) {
        std::memset(buffer.data(), 0, buffer.size());
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        // Pending writes are flushed first, so that their extents have places.
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = extentsPerCall;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0)
            return std::nullopt;
        if (map->fm_mapped_extents == 0)
            break;
        bool last = false;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const auto& extent = map->fm_extents[i];
            if ((extent.fe_flags & FIEMAP_EXTENT_SHARED) == 0 || (extent.fe_flags & placeUnknown) != 0)
                return std::nullopt;
            places.push_back({extent.fe_logical, extent.fe_physical, extent.fe_length});
            last = (extent.fe_flags & FIEMAP_EXTENT_LAST) != 0;
            start = extent.fe_logical + extent.fe_length;
        }
        if (last || map->fm_mapped_extents < extentsPerCall)
            break;
    }
    if (places.empty())
        return std::nullopt;
    return places;
}

} // namespace

std::optional<std::uint64_t> contentIdentifier(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto places = sharedExtents(fd);
    if (!places)
        return std::nullopt;
    // Places are numbered per device: the device belongs in the identity.
    std::vector<std::uint64_t> words{static_cast<std::uint64_t>(info.st_dev)};
    for (const auto& place : *places)
        words.insert(words.end(), {place.logical, place.physical, place.length});
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(words.data(), words.size() * sizeof(std::uint64_t), digest.data(), &length, EVP_sha256(),
                   nullptr) != 1)
        return std::nullopt;
    std::uint64_t identifier = 0;
    std::memcpy(&identifier, digest.data(), sizeof identifier);
    return identifier;
}

} // namespace sorvik::CloneIdentity
