// Turns the reviewed requests into a plan: what moves to the Trash with its warnings, and what
// stays with one skip reason. Also the per-item rule that the coordinator runs again just before
// each move. A value; its only contact with the disk is the facts of its file system, so it may be
// used on any thread. A plan of many requests reads the items' facts on a few threads of its own:
// its file system must answer from any thread, as the live one does.
#pragma once

#include "SorvikCleanup/CleanupCheckCache.hpp"
#include "SorvikCleanup/CleanupFileSystem.hpp"
#include "SorvikCleanup/CleanupPlan.hpp"
#include "SorvikCleanup/CleanupRequestItem.hpp"
#include "SorvikCleanup/CleanupSkipReason.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvik {

class CleanupPlanner {
public:
    // With no list, the Trash locations are the home Trash (the folder holding
    // SystemPaths::trashFolderURL) and "/.Trashes". Every location is normalised.
    CleanupPlanner(ProtectedPathPolicy policy, std::shared_ptr<const CleanupFileSystem> fileSystem,
                   std::optional<std::vector<std::string>> trashLocations = std::nullopt);

    const ProtectedPathPolicy& policy() const { return policy_; }
    const std::shared_ptr<const CleanupFileSystem>& fileSystem() const { return fileSystem_; }
    const std::vector<std::string>& trashLocations() const { return trashLocations_; }

    // `confirmedIDs` holds the candidate ids of the high-risk items the user confirmed one by one.
    CleanupPlan plan(const std::vector<CleanupRequestItem>& requests,
                     const std::set<std::string>& confirmedIDs) const;
    // The same plan, reading the disk only for the requests the cache does not hold as they are now
    // (new ones, changed ones and those confirmed or unconfirmed since), and keeping what it found in
    // the cache for the next plan.
    CleanupPlan plan(const std::vector<CleanupRequestItem>& requests,
                     const std::set<std::string>& confirmedIDs, CleanupCheckCache& cache) const;

    // The first rule that keeps the item where it is, or none when it may be moved.
    std::optional<CleanupSkipReason> skipReason(const CleanupRequestItem& request, bool confirmed) const;

    // Whether the facts describe the item the scan saw: the same inode and, where both the scan and
    // the facts know it, the same birth time. An absent or zero inode in the request tests nothing.
    static bool isScannedItem(const CleanupRequestItem& request, const FileSystemFacts& facts);

    // Active use, a safety level above low risk, credential-like files inside, a symbolic link: in
    // that order.
    std::vector<std::string> warnings(const CleanupRequestItem& request) const;

private:
    using Check = CleanupCheckCache::Check;
    using Entry = CleanupCheckCache::Entry;
    // The facts of the folders on the way to the items, read once per thread of a plan. The keys
    // view into the requests' paths.
    using FolderFacts = std::unordered_map<std::string_view, FileSystemFacts>;

    // The rules that read nothing from the disk.
    std::optional<CleanupSkipReason> skipWithoutDisk(const CleanupRequestItem& request, bool confirmed) const;
    // The rules on the item's own facts.
    static std::optional<CleanupSkipReason> skipForFacts(const CleanupRequestItem& request,
                                                         const FileSystemFacts& facts);
    Check check(const CleanupRequestItem& request, bool confirmed, FolderFacts& folders) const;
    // The check, or, when it throws, the item kept where it is with the reason that it could not
    // be checked.
    Check checkOrKeep(const CleanupRequestItem& request, bool confirmed, FolderFacts& folders) const;
    // On a few threads when they are many: one status call per item is most of a plan's time. What
    // a thread throws outside an item's check is thrown here, after every thread has ended.
    void checkEach(const std::vector<Entry*>& entries) const;
    // Makes the cache hold exactly the requests, checked, shortest path first so that a folder is
    // planned before anything inside it. When it throws, the cache is left empty.
    void update(CleanupCheckCache& cache, const std::vector<CleanupRequestItem>& requests,
                const std::set<std::string>& confirmedIDs) const;
    // The kept entries, in order already, with the added ones sorted in among them.
    static std::vector<Entry> inOrder(std::vector<Entry> kept, std::vector<Entry> added);
    bool isInTrash(const std::string& path) const;
    std::optional<CleanupSkipReason> checkFoldersOnTheWay(const CleanupRequestItem& request,
                                                          FolderFacts& folders) const;

    ProtectedPathPolicy policy_;
    std::shared_ptr<const CleanupFileSystem> fileSystem_;
    std::vector<std::string> trashLocations_;
};

} // namespace sorvik
