// Turns the reviewed requests into a plan: what moves to the Trash with its warnings, and what
// stays with one skip reason. Also the per-item rule that the coordinator runs again just before
// each move. A value; its only contact with the disk is the facts of its file system, so it may be
// used on any thread. A plan of many requests reads the items' facts on a few threads of its own:
// its file system must answer from any thread, as the live one does.
#pragma once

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

    // The first rule that keeps the item where it is, or none when it may be moved.
    std::optional<CleanupSkipReason> skipReason(const CleanupRequestItem& request, bool confirmed) const;

    // Whether the facts describe the item the scan saw: the same inode and, where both the scan and
    // the facts know it, the same birth time. An absent or zero inode in the request tests nothing.
    static bool isScannedItem(const CleanupRequestItem& request, const FileSystemFacts& facts);

    // Active use, a safety level above low risk, credential-like files inside, a symbolic link: in
    // that order.
    std::vector<std::string> warnings(const CleanupRequestItem& request) const;

private:
    // The facts of the folders on the way to the items, read once per plan: the items of a review
    // share most of their folders. The keys view into the requests' paths.
    using FolderFacts = std::unordered_map<std::string_view, FileSystemFacts>;
    // What the per-item rule finds before the folders on the way: a reason from the path and the
    // verdicts alone, or else the item's own facts.
    struct Precheck {
        std::optional<CleanupSkipReason> reason;
        FileSystemFacts facts;
    };

    // The rules that read nothing from the disk.
    std::optional<CleanupSkipReason> skipWithoutDisk(const CleanupRequestItem& request, bool confirmed) const;
    // The rules on the item's own facts.
    static std::optional<CleanupSkipReason> skipForFacts(const CleanupRequestItem& request,
                                                         const FileSystemFacts& facts);
    // The requests in the given order, checked on a few threads when they are many: one status call
    // per item is most of a plan's time.
    std::vector<Precheck> precheck(const std::vector<const CleanupRequestItem*>& requests,
                                   const std::set<std::string>& confirmedIDs) const;
    bool isInTrash(const std::string& path) const;
    std::optional<CleanupSkipReason> checkFoldersOnTheWay(const CleanupRequestItem& request,
                                                          FolderFacts& folders) const;

    ProtectedPathPolicy policy_;
    std::shared_ptr<const CleanupFileSystem> fileSystem_;
    std::vector<std::string> trashLocations_;
};

} // namespace sorvik
