#include "SorvikScanner/DuplicateDetectionError.hpp"
#include "SorvikScanner/DuplicateDetector.hpp"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorvik {

namespace {

using HashError = DuplicateDetector::HashError;
using HashOutcome = DuplicateDetector::HashOutcome;

constexpr std::size_t fullHashBuffer = 1 << 20;

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One SHA-256 computation; OpenSSL picks the processor's hashing instructions where it has them.
class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new()) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 is unavailable");
    }
    void update(const unsigned char* bytes, std::size_t count) {
        EVP_DigestUpdate(context_.get(), bytes, count);
    }
    std::string finish() {
        std::array<unsigned char, 32> digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
        return DuplicateDetector::hexDigest(digest);
    }

private:
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context_;
};

// The file was read once; keeping its pages would push out what the user is working with.
void dropCachedPages(int fd) {
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// Reads up to `count` bytes at `offset`, retrying interruptions; -1 on failure.
ssize_t readAt(int fd, unsigned char* buffer, std::size_t count, off_t offset) {
    for (;;) {
        const auto got = ::pread(fd, buffer, count, offset);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

void throwIfStopped(std::stop_token stop) {
    if (stop.stop_requested())
        throw DuplicateDetectionError(DuplicateDetectionError::Case::cancelled);
}

} // namespace

std::string DuplicateDetector::hexDigest(const std::array<unsigned char, 32>& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (const auto byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

std::variant<UniqueFd, DuplicateDetector::HashError>
DuplicateDetector::openForHashing(const DuplicateCandidateFile& candidate) {
    // Any program may have put a named pipe at the path since the scan: the open never waits for a
    // writer, and reads of a regular file are not changed by O_NONBLOCK.
    UniqueFd fd(::open(candidate.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return HashError::unreadable;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return HashError::unreadable;
    // The inode and the size say it is the file scanned; the content hash decides the rest, so a copy
    // whose time alone changed keeps its place in its group.
    if (info.st_ino != candidate.fileIdentifier || info.st_size != candidate.logicalSize)
        return HashError::changed;
    return fd;
}

DuplicateDetector::HashOutcome DuplicateDetector::partialHash(const DuplicateCandidateFile& candidate,
                                                              std::int64_t bytes) {
    auto opened = openForHashing(candidate);
    if (const auto* error = std::get_if<HashError>(&opened))
        return *error;
    const auto& fd = std::get<UniqueFd>(opened);
    const auto k = std::max<std::int64_t>(1, bytes);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(k));
    Sha256 sha;
    const auto head =
        readAt(fd.get(), buffer.data(), static_cast<std::size_t>(std::min(k, candidate.logicalSize)), 0);
    if (head < 0)
        return HashError::unreadable;
    sha.update(buffer.data(), static_cast<std::size_t>(head));
    if (2 * k < candidate.logicalSize) {
        const auto tail = readAt(fd.get(), buffer.data(), buffer.size(), candidate.logicalSize - k);
        if (tail < 0)
            return HashError::unreadable;
        sha.update(buffer.data(), static_cast<std::size_t>(tail));
    }
    dropCachedPages(fd.get());
    return sha.finish();
}

DuplicateDetector::HashOutcome DuplicateDetector::fullHash(const DuplicateCandidateFile& candidate,
                                                           std::stop_token stop) {
    auto opened = openForHashing(candidate);
    if (const auto* error = std::get_if<HashError>(&opened))
        return *error;
    const auto& fd = std::get<UniqueFd>(opened);
    std::vector<unsigned char> buffer(fullHashBuffer);
    Sha256 sha;
    throwIfStopped(stop);
    for (;;) {
        const auto got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            return HashError::unreadable;
        if (got > 0)
            sha.update(buffer.data(), static_cast<std::size_t>(got));
        throwIfStopped(stop);
    }
    dropCachedPages(fd.get());
    return sha.finish();
}

namespace {

// Results handed from the hashing threads to the one thread that owns the counters.
class ResultQueue {
public:
    struct Result {
        std::size_t index;
        std::optional<std::string> hash;
        bool stopped = false;
    };

    void push(Result result) {
        {
            const std::lock_guard lock(mutex_);
            results_.push_back(std::move(result));
        }
        ready_.notify_one();
    }
    Result pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !results_.empty(); });
        auto result = std::move(results_.front());
        results_.pop_front();
        return result;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Result> results_;
};

} // namespace

std::vector<DuplicateDetector::Hashed> DuplicateDetector::hashCandidates(
    const std::vector<DuplicateCandidateFile>& files, DuplicateScanProgress::Stage stage,
    const HashCacheMap& cache, const Progress& progress, const Hasher& hasher, std::stop_token stop) const {
    const auto count = files.size();
    if (count == 0)
        return {};
    const auto limit = std::min(static_cast<std::size_t>(options_.effectiveConcurrentHashes()), count);

    // Each thread takes the next file once its own is done, so at most `limit` files are open.
    std::stop_source workers;
    std::atomic<std::size_t> next{0};
    ResultQueue queue;
    auto work = [&] {
        for (;;) {
            const auto i = next.fetch_add(1);
            if (i >= count)
                return;
            if (workers.stop_requested()) {
                queue.push({i, std::nullopt, true});
                continue;
            }
            const auto& file = files[i];
            const auto cached = cache.find(file.path);
            const FileHashRecord* valid =
                cached != cache.end() &&
                        cached->second.matches(file.fileIdentifier, file.logicalSize, file.modified)
                    ? &cached->second
                    : nullptr;
            try {
                const auto outcome = hasher(file, valid, workers.get_token());
                const auto* hash = std::get_if<std::string>(&outcome);
                queue.push({i, hash ? std::optional(*hash) : std::nullopt});
            } catch (const DuplicateDetectionError&) {
                queue.push({i, std::nullopt, true});
            }
        }
    };
    std::vector<std::jthread> threads;
    threads.reserve(limit);
    for (std::size_t t = 0; t < limit; ++t)
        threads.emplace_back(work);
    // Stopping the caller stops the workers; joining them happens as `threads` goes out of scope.
    const std::stop_callback relay(stop, [&] { workers.request_stop(); });

    std::vector<Hashed> results;
    std::int64_t processed = 0;
    std::int64_t bytes = 0;
    bool cancelled = false;
    for (std::size_t taken = 0; taken < count; ++taken) {
        const auto result = queue.pop();
        cancelled = cancelled || result.stopped || stop.stop_requested();
        if (cancelled) {
            workers.request_stop();
            continue; // drain, so that every thread finishes before the throw
        }
        ++processed;
        bytes += files[result.index].logicalSize;
        if (result.hash)
            results.push_back({files[result.index], *result.hash});
        if (processed % 16 == 0 || processed == static_cast<std::int64_t>(count))
            progress({stage, static_cast<std::int64_t>(count), processed, bytes});
    }
    if (cancelled)
        throw DuplicateDetectionError(DuplicateDetectionError::Case::cancelled);
    return results;
}

} // namespace sorvik
