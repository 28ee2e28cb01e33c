// Finds sets of byte-identical regular files among those of a scan tree: candidates are read out
// of the tree, then narrowed by size, by physical file, by a partial and a full SHA-256 of their
// contents. Copies that share all their extents (reflinks) are marked as one storage. Only reads
// files; hashes of unchanged files come from a cache keyed by path.
#pragma once

#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/DuplicateGroup.hpp"
#include "SorvikCore/DuplicateScanOptions.hpp"
#include "SorvikCore/DuplicateScanProgress.hpp"
#include "SorvikCore/FileHashCacheRepository.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikScanner/DuplicateCandidateFile.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sorvik {

// Keeps no state between calls; each analysis is independent. The cache must outlive the detector.
class DuplicateDetector {
public:
    // Why one file dropped out of the hashing; never leaves the hashing step.
    enum class HashError { unreadable, changed, notLocal };

    using Progress = std::function<void(const DuplicateScanProgress&)>;
    using HashOutcome = std::variant<std::string, HashError>;
    // A candidate and a cached record valid for it, if any, in; its hash text or why not, out.
    using Hasher =
        std::function<HashOutcome(const DuplicateCandidateFile&, const FileHashRecord*, std::stop_token)>;
    struct Hashed {
        DuplicateCandidateFile candidate;
        std::string hash;
    };
    using HashCacheMap = std::unordered_map<std::string, FileHashRecord>;

    DuplicateDetector(FileHashCacheRepository& hashCache, DuplicateScanOptions options)
        : hashCache_(hashCache), options_(options) {}

    // The tree's regular files of at least `minimumSize` bytes that may be removed, in ascending
    // id order. Holds the tree's lock for the whole pass; the caller must not hold it.
    static std::vector<DuplicateCandidateFile> candidates(const ScanTree& tree, const RuleCatalog& catalog,
                                                          std::int64_t minimumSize);

    // The groups of identical files among the candidates, largest reclaimable space first. Progress
    // is reported on the calling thread. Throws DuplicateDetectionError when stopped while hashing;
    // then nothing is written to the cache.
    std::vector<DuplicateGroup> findDuplicates(const std::vector<DuplicateCandidateFile>& candidates,
                                               const Progress& progress, std::stop_token stop = {}) const;

    // Opens the candidate read-only, without following links and without waiting on a named pipe put
    // in its place: unreadable when it is not a regular file, changed when it is no longer the file
    // the scan recorded (inode and size).
    static std::variant<UniqueFd, HashError> openForHashing(const DuplicateCandidateFile& candidate);
    // SHA-256 of the first `bytes` (at least 1) and, when the file is longer than twice that, of the
    // last `bytes` directly after them.
    static HashOutcome partialHash(const DuplicateCandidateFile& candidate, std::int64_t bytes);
    // SHA-256 of the whole file. Throws DuplicateDetectionError when stopped.
    static HashOutcome fullHash(const DuplicateCandidateFile& candidate, std::stop_token stop);
    // 64 lower-case hexadecimal digits.
    static std::string hexDigest(const std::array<unsigned char, 32>& digest);

    // Hashes the candidates with at most `effectiveConcurrentHashes` files at once; the results of
    // files that could be hashed, in the order they finished. Progress after every 16 files and after
    // the last. Throws DuplicateDetectionError when stopped.
    std::vector<Hashed> hashCandidates(const std::vector<DuplicateCandidateFile>& files,
                                       DuplicateScanProgress::Stage stage, const HashCacheMap& cache,
                                       const Progress& progress, const Hasher& hasher,
                                       std::stop_token stop) const;

private:
    HashCacheMap loadCache(const std::vector<DuplicateCandidateFile>& representatives) const;
    void saveCache(const HashCacheMap& pending) const;

    FileHashCacheRepository& hashCache_;
    DuplicateScanOptions options_;
};

} // namespace sorvik
