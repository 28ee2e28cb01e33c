// Builders shared by the cleanup tests: candidates and requests for paths of a fixture tree, and a
// data folder of the test's own, so that nothing ever reaches the real user's Trash.
#pragma once

#include "SorvikCleanup/CleanupRequestItem.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/CleanupCandidate.hpp"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik::testing {

struct CandidateOptions {
    std::int64_t bytes = 100;
    SafetyLevel safety = SafetyLevel::safe;
    RecommendedAction action = RecommendedAction::moveToTrash;
    NodeKind kind = NodeKind::file;
    bool activelyUsed = false;
    std::optional<Date> modifiedAt{};
    std::optional<std::string> duplicateGroup{};
};

inline CleanupCandidate candidate(const std::string& path, const CandidateOptions& options = {}) {
    ClassificationResult::Fields verdict;
    verdict.category = FileCategory::caches;
    verdict.safetyLevel = options.safety;
    verdict.confidence = 0.9;
    verdict.explanation = "A cache the app rebuilds.";
    verdict.recommendedAction = options.action;
    verdict.ruleIdentifier = "test.cache";
    CleanupCandidate::Fields fields;
    fields.url = path;
    fields.name = std::filesystem::path(path).filename().string();
    fields.kind = options.kind;
    fields.allocatedBytes = options.bytes;
    fields.logicalBytes = options.bytes;
    fields.classification = ClassificationResult(verdict);
    fields.modifiedAt = options.modifiedAt;
    fields.appearsActivelyUsed = options.activelyUsed;
    fields.duplicateGroupID = options.duplicateGroup;
    return CleanupCandidate(fields);
}

// The inode of the item itself, as a scan records it.
inline std::optional<std::uint64_t> inodeOf(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_ino;
}

// The birth time of the item itself, as a scan records it; none where the file system keeps none.
inline std::optional<Date> birthOf(const std::string& path) {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &status) != 0 ||
        !(status.stx_mask & STATX_BTIME))
        return std::nullopt;
    return Date{
        static_cast<double>(status.stx_btime.tv_sec - static_cast<std::int64_t>(Date::referenceUnixSeconds)) +
        status.stx_btime.tv_nsec / 1e9};
}

// A request for an existing item, recording its inode and birth time as the scan saw them.
inline CleanupRequestItem request(const std::string& path, const std::string& scanRoot,
                                  const CandidateOptions& options = {},
                                  std::optional<std::int64_t> copyCount = std::nullopt) {
    return CleanupRequestItem(candidate(path, options), inodeOf(path), scanRoot, std::nullopt, copyCount,
                              birthOf(path));
}

// Points XDG_DATA_HOME at a folder of the test for as long as it lives.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            previous_ = old;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (previous_)
            ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::optional<std::string> previous_;
};

// Sets the immutable flag on an item for as long as it lives. Needs root and a file system that
// keeps the flag; `applied` says whether it took.
class ScopedImmutable {
public:
    explicit ScopedImmutable(std::string path) : path_(std::move(path)) { applied_ = set(true); }
    ~ScopedImmutable() {
        if (applied_)
            set(false);
    }
    ScopedImmutable(const ScopedImmutable&) = delete;
    ScopedImmutable& operator=(const ScopedImmutable&) = delete;

    bool applied() const { return applied_; }

private:
    bool set(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::string path_;
    bool applied_ = false;
};

} // namespace sorvik::testing
