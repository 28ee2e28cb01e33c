/*
 * Finds files of equal content in a scan tree through ever costlier comparisons: size, then a
 * partial hash, then a full hash. The candidates method picks files from the tree; findDuplicates
 * narrows them to one representative per physical file and hashes only those. Afterwards assemble
 * brings back the other links of each matching representative and drops groups that occupy a
 * single storage. Usable cached hashes replace a new computation, and the hashes of both passes
 * are collected in one pending map that is saved before the groups are built.
 */
#include "SorvikScanner/DuplicateDetector.hpp"

#include "SorvikCore/Text.hpp"
#include "SorvikScanner/CloneIdentity.hpp"

#include <algorithm>
#include <unordered_set>

namespace sorvik {

namespace {

using Stage = DuplicateScanProgress::Stage;

// A node takes over its parent's mark, so one lookup covers the whole chain above it: a file three
// folders below a package is sensitive because each folder between passed the mark on. The parent
// must therefore have been visited already.
bool isSensitive(const ScanTreeReader& reader, const RuleCatalog& catalog, NodeID id,
                 const std::vector<bool>& sensitiveFolders) {
    if (const auto parent = reader.parent(id); parent && sensitiveFolders[parent->rawValue])
        return true;
    const auto classification = reader.classification(id);
    if (reader.flags(id).contains(NodeFlags::package) ||
        classification.category == FileCategory::applications ||
        classification.category == FileCategory::systemData)
        return true;
    const auto* rule = catalog.rule(classification.ruleIndex);
    return rule && rule->packageManaged();
}

// Judged from what the scan recorded. A file of exactly minimumSize still passes.
bool isCandidate(const ScanTreeReader& reader, NodeID id, std::int64_t minimumSize) {
    const auto flags = reader.flags(id);
    const auto classification = reader.classification(id);
    return flags.kind() == NodeKind::file && !flags.contains(NodeFlags::removed) &&
           !flags.contains(NodeFlags::dataless) && classification.safety != SafetyLevel::protected_ &&
           classification.category != FileCategory::trash && reader.logicalSize(id) >= minimumSize;
}

// The size keeps files of 5000 and 6000 bytes apart even when their partial hashes agree. The bar
// ends the number, so size 12 with hash "3a" cannot read like size 1 with hash "23a".
std::string groupingKey(const DuplicateCandidateFile& candidate, const std::string& hash) {
    return std::to_string(candidate.logicalSize) + "|" + hash;
}

// The copy's clone identity, read from the file while it is still the one the scan recorded.
std::optional<std::uint64_t> sharedContent(const DuplicateCandidateFile& candidate) {
    // The result owns the descriptor and must live until the identifier has been read. A file that
    // could not be opened for hashing just has no clone identity.
    const auto opened = DuplicateDetector::openForHashing(candidate);
    const auto* fd = std::get_if<UniqueFd>(&opened);
    return fd ? CloneIdentity::contentIdentifier(fd->get()) : std::nullopt;
}

// This opens the file again for its clone identity, so assemble calls it only for members of a
// hash group of two or more.
DuplicateCopy copyOf(const DuplicateCandidateFile& candidate) {
    return {.url = candidate.path,
            .nodeID = candidate.nodeID,
            .logicalBytes = candidate.logicalSize,
            .allocatedBytes = candidate.allocatedSize,
            .modifiedAt = dateFromStoredSeconds(candidate.modified),
            .createdAt = dateFromStoredSeconds(candidate.created),
            .fileIdentifier = candidate.fileIdentifier,
            .contentIdentifier = sharedContent(candidate),
            .isInSensitiveLocation = candidate.isInSensitiveLocation};
}

// Keys in first-seen order, so that equal inputs give equal outputs.
template <class Value> struct OrderedGroups {
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::vector<Value>> groups;

    // A new key is given the index its group is about to have, which is why groups.size() is read
    // before the group is appended. The first key gets 0; a key seen before keeps its old index
    // and its value joins that group.
    void add(const std::string& key, Value value) {
        const auto [found, inserted] = index.try_emplace(key, groups.size());
        if (inserted)
            groups.emplace_back();
        groups[found->second].push_back(std::move(value));
    }
};

// The representatives are what gets hashed; the links are what assemble uses to turn one hashed
// file back into all its paths.
struct Narrowed {
    std::vector<DuplicateCandidateFile> representatives;
    // Every candidate of a file identifier met in a size group that holds several files.
    std::unordered_map<std::uint64_t, std::vector<DuplicateCandidateFile>> links;
};

// Sizes shared by several candidates, then one representative per physical file of each size.
Narrowed narrow(const std::vector<DuplicateCandidateFile>& candidates, std::int64_t minimumSize) {
    // The list may have been selected with another minimum, so the size is tested here too.
    OrderedGroups<DuplicateCandidateFile> bySize;
    for (const auto& candidate : candidates)
        if (candidate.logicalSize >= minimumSize)
            bySize.add(std::to_string(candidate.logicalSize), candidate);

    Narrowed narrowed;
    for (const auto& group : bySize.groups) {
        if (group.size() < 2)
            continue;
        // Three files of one size with identifiers 7, 7 and 9 make two groups here. The first 7
        // and the 9 become representatives, while links holds two candidates under 7 and one under
        // 9, so three paths cost two reads at most per pass.
        OrderedGroups<DuplicateCandidateFile> byFile;
        for (const auto& candidate : group)
            byFile.add(std::to_string(candidate.fileIdentifier), candidate);
        if (byFile.groups.size() < 2)
            continue; // links to one file
        for (auto& files : byFile.groups) {
            narrowed.representatives.push_back(files.front());
            auto& links = narrowed.links[files.front().fileIdentifier];
            links.insert(links.end(), files.begin(), files.end());
        }
    }
    return narrowed;
}

std::vector<DuplicateGroup> assemble(const std::vector<DuplicateDetector::Hashed>& full,
                                     const Narrowed& narrowed) {
    // The groups hold pointers into full, which must stay unchanged until they have been copied
    // out.
    OrderedGroups<const DuplicateDetector::Hashed*> byHash;
    for (const auto& hashed : full)
        byHash.add(groupingKey(hashed.candidate, hashed.hash), &hashed);

    std::vector<DuplicateGroup> groups;
    for (const auto& members : byHash.groups) {
        if (members.size() < 2)
            continue;
        DuplicateGroup group;
        group.id = members.front()->hash;
        group.fileSize = members.front()->candidate.logicalSize;
        for (const auto* member : members) {
            // Hard links were left out of the hashing, but each is a path of its own and is listed
            // as a separate copy.
            const auto links = narrowed.links.find(member->candidate.fileIdentifier);
            if (links == narrowed.links.end())
                group.copies.push_back(copyOf(member->candidate));
            else
                for (const auto& link : links->second)
                    group.copies.push_back(copyOf(link));
        }
        std::stable_sort(group.copies.begin(), group.copies.end(),
                         [](const auto& a, const auto& b) { return text::canonicalLess(a.url, b.url); });
        // Equal content is not enough: the copies must lie on at least two distinct storages. That
        // can be counted only once every link has been added with its identifiers.
        if (group.distinctStorageCount() >= 2)
            groups.push_back(std::move(group));
    }
    // The most reclaimable space comes first; groups that tie keep the order in which their hashes
    // were first seen.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return a.reclaimableBytes() > b.reclaimableBytes();
    });
    return groups;
}

// Builds the record to save after the partial pass. A full hash from an earlier run is carried
// over when identifier, size and modification time still match; otherwise a file whose partial
// hash is unique this time would be saved without the full hash already known for it.
FileHashRecord pendingRecord(const DuplicateCandidateFile& candidate, const std::string& partial,
                             const DuplicateDetector::HashCacheMap& cache) {
    FileHashRecord record{.path = candidate.path,
                          .fileIdentifier = candidate.fileIdentifier,
                          .size = candidate.logicalSize,
                          .modified = candidate.modified,
                          .partialHash = partial,
                          .fullHash = std::nullopt};
    if (const auto cached = cache.find(candidate.path);
        cached != cache.end() &&
        cached->second.matches(candidate.fileIdentifier, candidate.logicalSize, candidate.modified))
        record.fullHash = cached->second.fullHash;
    return record;
}

} // namespace

std::vector<DuplicateCandidateFile>
DuplicateDetector::candidates(const ScanTree& tree, const RuleCatalog& catalog, std::int64_t minimumSize) {
    return tree.read([&](const ScanTreeReader& reader) {
        std::vector<DuplicateCandidateFile> found;
        // Parents have smaller ids than their children, so a folder's mark is set before it is read.
        std::vector<bool> sensitiveFolders(reader.nodeCount(), false);
        for (std::uint32_t slot = 0; slot < reader.nodeCount(); ++slot) {
            const NodeID id(slot);
            const bool sensitive = isSensitive(reader, catalog, id, sensitiveFolders);
            // Folders only leave their mark for their children and are never candidates
            // themselves.
            if (reader.flags(id).contains(NodeFlags::directory)) {
                sensitiveFolders[slot] = sensitive;
                continue;
            }
            if (!isCandidate(reader, id, minimumSize))
                continue;
            found.push_back({.path = reader.path(id),
                             .nodeID = id,
                             .logicalSize = reader.logicalSize(id),
                             .allocatedSize = reader.allocatedSize(id),
                             .modified = storedSeconds(reader.modified(id)),
                             .created = storedSeconds(reader.created(id)),
                             .fileIdentifier = reader.fileIdentifier(id),
                             .isInSensitiveLocation = sensitive});
        }
        return found;
    });
}

std::vector<DuplicateGroup>
DuplicateDetector::findDuplicates(const std::vector<DuplicateCandidateFile>& candidates,
                                  const Progress& progress, std::stop_token stop) const {
    const auto given = static_cast<std::int64_t>(candidates.size());
    progress({Stage::groupingBySize, given, 0, 0});
    const auto narrowed = narrow(candidates, options_.effectiveMinimumFileSize());
    progress({Stage::comparingMetadata, given, 0, 0});
    // With nothing to compare, the hash cache is neither read nor written.
    if (narrowed.representatives.empty()) {
        progress({Stage::finished, 0, 0, 0});
        return {};
    }

    const auto cache = loadCache(narrowed.representatives);
    const auto partialBytes = options_.effectivePartialHashBytes();
    progress({Stage::partialHashing, static_cast<std::int64_t>(narrowed.representatives.size()), 0, 0});
    const auto partial = hashCandidates(
        narrowed.representatives, Stage::partialHashing, cache, progress,
        [partialBytes](const DuplicateCandidateFile& candidate, const FileHashRecord* cached,
                       std::stop_token) {
            // There may be no record, or one without a partial hash, so both are tested before the
            // cached value is used.
            return cached && cached->partialHash ? HashOutcome(*cached->partialHash)
                                                 : partialHash(candidate, partialBytes);
        },
        stop);

    // Every file that got a partial hash receives a record, including those that drop out before
    // the full pass, so that work is kept for the next run.
    HashCacheMap pending;
    OrderedGroups<DuplicateCandidateFile> byPartial;
    for (const auto& hashed : partial) {
        pending.insert_or_assign(hashed.candidate.path, pendingRecord(hashed.candidate, hashed.hash, cache));
        byPartial.add(groupingKey(hashed.candidate, hashed.hash), hashed.candidate);
    }
    // Only files that still share size and partial hash go on. Partial hashes A, A, B, C, C at one
    // size leave four files to hash in full; the one with B is settled.
    std::vector<DuplicateCandidateFile> fullList;
    for (const auto& group : byPartial.groups)
        if (group.size() >= 2)
            fullList.insert(fullList.end(), group.begin(), group.end());

    progress({Stage::fullHashing, static_cast<std::int64_t>(fullList.size()), 0, 0});
    // This pass hands the stop token on to the hashing of each single file, which the partial pass
    // does not.
    const auto full = hashCandidates(
        fullList, Stage::fullHashing, cache, progress,
        [](const DuplicateCandidateFile& candidate, const FileHashRecord* cached, std::stop_token token) {
            return cached && cached->fullHash ? HashOutcome(*cached->fullHash) : fullHash(candidate, token);
        },
        stop);
    // The full list was drawn from the partial results, so a record for each path is already in
    // pending and at() finds it.
    for (const auto& hashed : full)
        pending.at(hashed.candidate.path).fullHash = hashed.hash;
    // Saving comes after both passes; an exception thrown by either one leaves this function
    // before this point.
    saveCache(pending);

    auto groups = assemble(full, narrowed);
    progress({Stage::finished, given, given, 0});
    return groups;
}

// Asks for all representatives in one call. Files ruled out by size are not looked up.
DuplicateDetector::HashCacheMap
DuplicateDetector::loadCache(const std::vector<DuplicateCandidateFile>& representatives) const {
    std::vector<std::string> paths;
    paths.reserve(representatives.size());
    for (const auto& candidate : representatives)
        paths.push_back(candidate.path);
    try {
        return hashCache_.loadRecords(paths);
    } catch (const std::exception&) {
        return {}; // a cache that cannot be read only costs time
    }
}

// A failed save is swallowed so that the caller still gets the groups of this run.
void DuplicateDetector::saveCache(const HashCacheMap& pending) const {
    std::vector<FileHashRecord> records;
    records.reserve(pending.size());
    for (const auto& [path, record] : pending)
        records.push_back(record);
    try {
        hashCache_.saveRecords(records);
    } catch (const std::exception&) {
        // Likewise: the next analysis reads the files again.
    }
}

} // namespace sorvik
