// Everything one worker thread does with one folder of a scan: list it, give every entry its sizes,
// flags and compact classification, fold small files into one group per category, decide which
// subfolders to descend, record the problems met, and insert the whole folder into the tree in one
// step. Owned by one worker, whose buffers it keeps from folder to folder, so that an entry costs
// no allocation beyond its name's place in the tree.
#pragma once

#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/MarkerAccumulator.hpp"
#include "SorvikCore/DirectoryListing.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/FileEnumerator.hpp"
#include "SorvikScanner/RawEntry.hpp"
#include "SorvikScanner/ScanWorkItem.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class ScanEngine;

class FolderScan {
public:
    explicit FolderScan(ScanEngine& engine);

    // Lists the item's folder into the tree and appends to `next` a work item for every subfolder
    // to descend. A folder that cannot be listed is finished with a state that says why, and one
    // listed with an entry it could not examine ends partial; a cancel before the insertion leaves
    // it pending. Never fails.
    void process(const ScanWorkItem& item, std::vector<ScanWorkItem>& next);
    // Inserts the listings gathered so far, adds what the folders inserted add to their ancestors
    // and lets them finish: for a worker about to wait for work.
    void publish();

private:
    // Listings of folders without subfolders wait to be inserted with the next one, in one hold of
    // the tree's lock instead of one each. Only a few small ones wait, and not for long.
    static constexpr std::size_t gatheredListings = 4;
    static constexpr std::size_t gatheredEntries = 256;

    // A subfolder to descend, by its places in the listing and the insertions.
    struct Pending {
        std::size_t entry;
        std::size_t insertion;
        std::optional<FileSystemIdentity> identity;
        NodeKind kind;
        CompactClassification classification;
    };

    // Lists the folder into `entries_`, following it once onto another volume when the scan
    // crosses volumes; gives the listed folder's device, or finishes the folder and gives none.
    std::optional<std::uint64_t> list(const ScanWorkItem& item);
    ListingOutcome listOnce(const std::string& path, const std::optional<FileSystemIdentity>& expected);
    void finish(const ScanWorkItem& item, ScanState state, NodeFlags flags, ScanIssue::Kind kind,
                std::optional<std::string> detail = std::nullopt);
    // The folder's classification with its own markers known, when they matter and change it.
    std::optional<CompactClassification> refined(const ScanWorkItem& item, ProjectMarkers markers) const;
    void addEntries(const ScanWorkItem& item, std::uint64_t device);
    void addSmallFile(const CompactClassification& classification, const RawEntry& entry,
                      std::int64_t logical, std::int64_t allocated);
    void trimBuffers();
    // Keeps the listing just made, with the names it points into, to insert with a later one;
    // false, keeping nothing, for a folder with subfolders to descend or many entries.
    bool gather();
    void insertGathered();
    // Inserts the gathered listings and the one just made; gives its entries' ids.
    std::vector<NodeID> insertWithGathered();

    ScanEngine& engine_;
    ScanTree::InsertionBatch batch_;
    std::vector<RawEntry> entries_; // the first entryCount_ are this folder's
    std::size_t entryCount_ = 0;
    MarkerAccumulator markers_;
    ClassificationContext context_;          // of the entry being classified
    ClassificationEngine::ChildScope scope_; // of the folder being listed
    DirectoryListing listing_;
    std::vector<Pending> pending_;
    std::array<int, 32> groupOfCategory_{}; // by storage code; -1 while the category has no group
    // The first gatheredCount_ are gathered listings, followed by room for the current one; the
    // names of each lie in the entries of the same place.
    std::vector<DirectoryListing> gathered_;
    std::vector<std::vector<RawEntry>> gatheredEntries_;
    std::size_t gatheredCount_ = 0;
    std::chrono::steady_clock::time_point gatheredSince_;
};

} // namespace sorvik
