// Finds the duplicates of a generated content tree (seeded: 20,000 files of 1 KiB to 64 MiB, a few
// GB, with groups of copies, hard links and same-size files that differ) three ways: Sorvik's
// detector without a cache, again with the cache the first run filled, and jdupes. Prints the times,
// checks the bars (first run at most jdupes's time, cached run at most a quarter of it) and that
// both find the same groups. The tree is generated once in the temporary folder and reused; every
// file's cached pages are dropped before each run, so each one reads from the disk alike.
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikScanner/DuplicateDetector.hpp"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
// Each group as the set of its files' inodes: a scan records only the first link of a file, jdupes
// lists every link.
using Groups = std::set<std::set<std::uint64_t>>;

constexpr int fileCount = 20'000;
constexpr int filesPerFolder = 100;
constexpr std::int64_t minimumSize = 1 << 20;
constexpr std::uint64_t seed = 20261214;

fs::path treeRoot() {
    return fs::temp_directory_path() / "SorvikDuplicatesBench-20000-v2";
}

fs::path completeMarker() {
    return fs::temp_directory_path() / "SorvikDuplicatesBench-20000-v2.complete";
}

// Mostly small files, some of a few MiB, a few large ones.
std::int64_t drawSize(std::mt19937_64& random) {
    const auto pick = std::uniform_real_distribution<double>(0, 1)(random);
    const auto between = [&](double low, double high) {
        return static_cast<std::int64_t>(
            std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random)));
    };
    if (pick < 0.0015)
        return between(8 << 20, 64 << 20);
    if (pick < 0.03)
        return between(1 << 20, 8 << 20);
    return between(1 << 10, 256 << 10);
}

void writeContent(const fs::path& path, std::int64_t size, std::uint64_t contentSeed,
                  std::int64_t flipAt = -1) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd)
        throw fs::filesystem_error("cannot create", path, std::error_code(errno, std::generic_category()));
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t state = contentSeed * 0x9E3779B97F4A7C15ull + 1;
    for (std::int64_t written = 0; written < size;) {
        for (auto& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        auto* bytes = reinterpret_cast<unsigned char*>(block.data());
        const auto count = std::min<std::int64_t>(size - written, block.size() * sizeof(std::uint64_t));
        if (flipAt >= written && flipAt < written + count)
            bytes[flipAt - written] ^= 0xFF;
        if (::write(fd.get(), bytes, static_cast<std::size_t>(count)) != count)
            throw fs::filesystem_error("cannot write", path, std::error_code(errno, std::generic_category()));
        written += count;
    }
}

struct Original {
    fs::path path;
    std::int64_t size;
    std::uint64_t contentSeed;
};

void prepareTree() {
    if (fs::exists(completeMarker()))
        return;
    std::cerr << "Generating " << fileCount << " files in " << treeRoot() << "…\n";
    fs::remove_all(treeRoot());
    std::mt19937_64 random(seed);
    std::vector<Original> originals;
    std::uniform_real_distribution<double> chance(0, 1);
    for (int i = 0; i < fileCount; ++i) {
        const auto folder = treeRoot() / ("folder-" + std::to_string(i / filesPerFolder));
        fs::create_directories(folder);
        const auto path = folder / ("file-" + std::to_string(i) + ".bin");
        const auto kind = chance(random);
        if (!originals.empty() && kind < 0.10) {
            const auto& of = originals[random() % originals.size()];
            writeContent(path, of.size, of.contentSeed); // an identical copy
        } else if (!originals.empty() && kind < 0.12) {
            fs::create_hard_link(originals[random() % originals.size()].path, path);
        } else if (!originals.empty() && kind < 0.15) {
            const auto& of = originals[random() % originals.size()];
            writeContent(path, of.size, of.contentSeed, of.size / 2); // same size, head and tail
        } else {
            const auto size = kind < 0.20 && !originals.empty() ? originals[random() % originals.size()].size
                                                                : drawSize(random);
            originals.push_back({path, size, random()});
            writeContent(path, size, originals.back().contentSeed);
        }
    }
    UniqueFd(::open(completeMarker().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

void dropCachedPages() {
    for (const auto& item : fs::recursive_directory_iterator(treeRoot()))
        if (item.is_regular_file()) {
            const UniqueFd fd(::open(item.path().c_str(), O_RDONLY | O_CLOEXEC));
            (void)::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
        }
}

// The candidates a scan would have recorded; a further link of a file counts 0 bytes, as in a scan.
std::vector<DuplicateCandidateFile> walk() {
    std::vector<DuplicateCandidateFile> candidates;
    std::set<std::uint64_t> seen;
    for (const auto& item : fs::recursive_directory_iterator(treeRoot())) {
        struct stat info {};
        if (::lstat(item.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const bool counted = info.st_nlink > 1 && !seen.insert(info.st_ino).second;
        candidates.push_back(
            {.path = item.path().string(),
             .nodeID = std::nullopt,
             .logicalSize = counted ? 0 : info.st_size,
             .allocatedSize = counted ? 0 : info.st_blocks * 512,
             .modified = Date::fromUnixSeconds(info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9)
                             .secondsSinceReference,
             .created = 0,
             .fileIdentifier = info.st_ino,
             .isInSensitiveLocation = false});
    }
    return candidates;
}

double seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

Groups sorvikGroups(FileHashCacheRepository& cache, double& elapsed) {
    dropCachedPages();
    const auto start = std::chrono::steady_clock::now();
    const DuplicateDetector detector(
        cache, {.minimumFileSize = minimumSize, .partialHashBytes = 65536, .maximumConcurrentHashes = 4});
    const auto found = detector.findDuplicates(walk(), [](const DuplicateScanProgress&) {});
    elapsed = seconds(std::chrono::steady_clock::now() - start);
    Groups groups;
    for (const auto& group : found) {
        std::set<std::uint64_t> inodes;
        for (const auto& copy : group.copies)
            inodes.insert(copy.fileIdentifier);
        groups.insert(inodes);
    }
    return groups;
}

std::uint64_t inode(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// jdupes with hard links counted as duplicates (as Sorvik's groups list them); a set made only of
// links to one file frees nothing, and Sorvik leaves it out.
Groups jdupesGroups(double& elapsed) {
    dropCachedPages();
    const auto command =
        "jdupes -r -q -H -X size+=:" + std::to_string(minimumSize) + " '" + treeRoot().string() + "'";
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        throw std::runtime_error("cannot run jdupes");
    Groups groups;
    std::set<std::string> current;
    std::array<char, 4096> line{};
    const auto close = [&] {
        std::set<std::uint64_t> inodes;
        for (const auto& path : current)
            inodes.insert(inode(path));
        if (inodes.size() > 1)
            groups.insert(inodes);
        current.clear();
    };
    while (std::fgets(line.data(), line.size(), pipe.get())) {
        std::string text(line.data());
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (text.empty())
            close();
        else
            current.insert(text);
    }
    close();
    elapsed = seconds(std::chrono::steady_clock::now() - start);
    return groups;
}

int run() {
    prepareTree();
    InMemoryFileHashCache cache;
    double first = 0, cached = 0, jdupes = 0;
    const auto sorvik = sorvikGroups(cache, first);
    const auto again = sorvikGroups(cache, cached);
    const auto reference = jdupesGroups(jdupes);

    std::printf("duplicate groups: Sorvik %zu, jdupes %zu\n", sorvik.size(), reference.size());
    std::printf("Sorvik without cache %.3f s, with cache %.3f s, jdupes %.3f s\n", first, cached, jdupes);
    const bool same = sorvik == reference && again == sorvik;
    const bool firstBar = first <= jdupes;
    const bool cachedBar = cached <= jdupes / 4;
    std::printf("same groups as jdupes: %s\n", same ? "yes" : "NO");
    std::printf("bar: first run <= jdupes (%.2fx): %s\n", first / jdupes, firstBar ? "met" : "MISSED");
    std::printf("bar: cached run <= jdupes / 4 (%.2fx): %s\n", cached / jdupes, cachedBar ? "met" : "MISSED");
    return same && firstBar && cachedBar ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main() {
    return sorvik::run();
}
