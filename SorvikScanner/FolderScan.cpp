/*
 * Takes one folder at a time through a scan: its entries are read into a reused buffer, classified
 * against the markers found among them, and handed to the tree as one listing. process drives
 * this: list fills entries_ and markers_, refined and addEntries turn them into listing_ and
 * pending_, and then gather sets the listing aside or insertWithGathered inserts it and gives the
 * node ids from which work items for subfolders are made. The names in a listing refer to strings
 * in its entries buffer, so the two have to stay together until the listing is inserted.
 */
#include "SorvikScanner/FolderScan.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTreeStorage.hpp"
#include "SorvikScanner/PackageDetector.hpp"
#include "SorvikScanner/ScanEngine.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// Buffers past this many entries are given back after their folder, so that one huge folder does
// not keep its memory for the rest of the scan.
constexpr std::size_t keptEntries = 4096;

// Splits the failures in two: when the path now leads to a link, a different folder or another
// volume, the folder counts as left out of the scan, while other errors mean that its contents
// could not be read.
ScanState stateAfter(const ListingError& error) {
    switch (error.which()) {
    case ListingError::Case::symbolicLink:
    case ListingError::Case::identityChanged:
    case ListingError::Case::otherVolume:
        return ScanState::skipped;
    default:
        return ScanState::inaccessible;
    }
}

} // namespace

// gathered_ has one place more than gatheredEntries_, because insertWithGathered puts the current
// listing behind the gathered ones while its names stay in entries_.
FolderScan::FolderScan(ScanEngine& engine)
    : engine_(engine), batch_(engine.tree_), context_(ClassificationLocation()),
      gathered_(gatheredListings + 1), gatheredEntries_(gatheredListings) {}

// The gathered listings go into batch_ first, so that publishing the batch covers them too.
void FolderScan::publish() {
    insertGathered();
    engine_.tree_.publish(batch_);
}

// The folder is read to its end before its first entry is classified, because a marker found in
// the last entry still takes part in classifying the first.
void FolderScan::process(const ScanWorkItem& item, std::vector<ScanWorkItem>& next) {
    if (engine_.cancelled())
        return;
    // Into the room the last path left: a folder's turn allocates nothing for it.
    engine_.current_.update([&item](std::string& current) { current.assign(item.path); });
    // The folders before wait no longer than a moment for a listing that takes long.
    if (gatheredCount_ != 0 && std::chrono::steady_clock::now() - gatheredSince_ >= ScanTree::batchAge)
        insertGathered();
    engine_.tree_.publishIfDue(batch_);
    const auto device = list(item);
    if (!device)
        return;
    // Listing can take long, so the cancel is looked at again. Nothing of this folder has been
    // handed to the tree yet, so it can still be dropped whole.
    if (engine_.cancelled())
        return;
    engine_.listedDirectories_.fetch_add(1, std::memory_order_relaxed);

    const auto markers = markers_.markers;
    listing_.directory = item.nodeID;
    listing_.markers = markers;
    listing_.propagatingFlags = MarkerAccumulator::propagatingFlags(markers);
    listing_.refinedClassification = refined(item, markers);
    // The item's classification was made before the folder's own markers were known. The refined
    // one, where there is one, replaces it in deciding what the children inherit.
    const auto effective = listing_.refinedClassification.value_or(item.classification);

    // What the children inherit, and from where.
    context_.inherited = ClassificationEngine::inheritableClassification(effective, item.inherited);
    // The source path follows the inheritance: if /a covers its contents and /a/b does not, the
    // children of /a/b still name /a.
    if (effective.traits.contains(ClassificationTraits::coversContents))
        context_.inheritedFromPath = item.path;
    else
        context_.inheritedFromPath = item.inheritedFromPath;
    context_.parentMarkers = markers;

    engine_.classifier_.childScope(item.location, context_.inherited, scope_);
    addEntries(item, *device);
    // A gathered folder has no subfolder to descend, so there is nothing to add to next.
    if (gather())
        return;

    const auto ids = insertWithGathered();
    // pending.insertion is an index into ids, so they are used only when their number matches the
    // insertions. Otherwise no subfolder is queued.
    if (ids.size() == listing_.entries.size()) {
        for (const auto& pending : pending_) {
            auto location =
                item.location.appending(entries_[pending.entry].name, engine_.classifier_.homeComponents());
            auto path = location.path;
            next.push_back({.nodeID = ids[pending.insertion],
                            .path = std::move(path),
                            .location = std::move(location),
                            .kind = pending.kind,
                            .classification = pending.classification,
                            .inherited = context_.inherited,
                            .inheritedFromPath = context_.inheritedFromPath,
                            .parentMarkers = markers,
                            .identity = pending.identity});
        }
    }
    trimBuffers();
}

// Tries the folder with the identity the item carries. If it turns out to lie on another volume,
// the volume rules of the scan decide whether it is listed once more with the identity found.
// Wherever none is returned, finish has already run, so the caller just stops.
std::optional<std::uint64_t> FolderScan::list(const ScanWorkItem& item) {
    const auto& configuration = engine_.configuration_;
    // The device is known beforehand here, so a folder on a pseudo device is left out without
    // being listed.
    if (item.identity && engine_.pseudoDevices_.contains(item.identity->device)) {
        finish(item, ScanState::skipped, NodeFlags::otherVolume, ScanIssue::Kind::mountPointSkipped);
        return std::nullopt;
    }
    auto outcome = listOnce(item.path, item.identity);
    if (const auto* error = std::get_if<ListingError>(&outcome);
        error && error->which() == ListingError::Case::otherVolume) {
        // The folder became another volume since its parent was listed.
        const auto found = error->found();
        // Asked before crossesVolumes, so a mount that is already counted stays out even when the
        // scan crosses volumes.
        if (item.path == configuration.alreadyCountedMountPath) {
            finish(item, ScanState::skipped, NodeFlags::otherVolume, ScanIssue::Kind::alreadyCounted);
            return std::nullopt;
        }
        if (!configuration.crossesVolumes || engine_.pseudoDevices_.contains(found.device)) {
            finish(item, ScanState::skipped, NodeFlags::otherVolume, ScanIssue::Kind::mountPointSkipped);
            return std::nullopt;
        }
        // The identity found becomes the expected one. This is the last try: a folder that changes
        // volume yet again is skipped, not followed further.
        outcome = listOnce(item.path, found);
        if (const auto* again = std::get_if<ListingError>(&outcome);
            again && again->which() == ListingError::Case::otherVolume) {
            finish(item, ScanState::skipped, {}, ScanIssue::Kind::mountPointSkipped);
            return std::nullopt;
        }
    }
    // Handles an error of the first listing and of the second alike, since the second has
    // overwritten outcome.
    if (const auto* error = std::get_if<ListingError>(&outcome)) {
        finish(item, stateAfter(*error), {}, error->issueKind(), error->detail());
        return std::nullopt;
    }
    return std::get<FileSystemIdentity>(outcome).device;
}

ListingOutcome FolderScan::listOnce(const std::string& path,
                                    const std::optional<FileSystemIdentity>& expected) {
    // Resetting both here keeps the entries and markers of a first try out of the second. entries_
    // itself is not cleared: what lies past entryCount_ is left from earlier folders and must not
    // be read.
    entryCount_ = 0;
    markers_ = {};
    return engine_.enumerator_.listDirectory(path, expected, [this](const RawEntry& entry) {
        if (entryCount_ == entries_.size())
            entries_.push_back(entry);
        else
            entries_[entryCount_] = entry; // keeps the room of the name
        ++entryCount_;
        markers_.observe(entry.name, entry.type == RawEntryType::directory);
    });
}

void FolderScan::finish(const ScanWorkItem& item, ScanState state, NodeFlags flags, ScanIssue::Kind kind,
                        std::optional<std::string> detail) {
    engine_.tree_.finishDirectory(item.nodeID, state, flags);
    engine_.issues_.record(kind, item.path, std::move(detail));
}

std::optional<CompactClassification> FolderScan::refined(const ScanWorkItem& item,
                                                         ProjectMarkers markers) const {
    // Without a marker from ownMarkerBits_ the folder is not classified a second time.
    if (markers.isDisjoint(engine_.ownMarkerBits_))
        return std::nullopt;
    auto flags = NodeFlags::directory;
    if (item.kind == NodeKind::package)
        flags |= NodeFlags::package;
    const ClassificationContext folder(item.location, std::nullopt, item.kind, flags, 0, 0, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, 0, item.parentMarkers,
                                       markers, item.inherited, item.inheritedFromPath);
    const auto classification = engine_.classifier_.compactClassification(folder, nullptr, engine_.now_);
    // An unchanged result is given as none, so a value in refinedClassification means a real
    // change.
    if (classification == item.classification)
        return std::nullopt;
    return classification;
}

// Sends each entry one of three ways: an entry with an error is only recorded, a small file is
// folded into a group, and the rest become insertions. A subfolder to descend is noted in pending_
// as well. The device is that of the folder as listed, which may differ from the one its item
// expected.
void FolderScan::addEntries(const ScanWorkItem& item, std::uint64_t device) {
    const auto& configuration = engine_.configuration_;
    const auto& classifier = engine_.classifier_;
    const bool gated =
        !configuration.includesAppContainers && engine_.gatedContainerParents_.contains(item.path);
    bool containersSkipped = false;
    listing_.entries.clear();
    listing_.smallItems.clear();
    listing_.unexaminedFiles = 0;
    listing_.unexaminedFolders = 0;
    pending_.clear();
    groupOfCategory_.fill(-1);

    for (std::size_t i = 0; i < entryCount_; ++i) {
        const auto& entry = entries_[i];
        // The first entry builds its path from the folder's, and later ones only replace the last
        // component. This has to stay ahead of the error check: if a failing first entry were
        // passed over before it, its siblings would be built on a path from an earlier folder.
        if (i == 0)
            context_.location.assignAppending(item.location, entry.name, classifier.homeComponents());
        else
            context_.location.assignSibling(entry.name, classifier.homeComponents());
        if (entry.errorCode != 0) {
            const auto kind = ListingError::fromErrno(entry.errorCode).issueKind();
            engine_.issues_.record(kind, context_.location.path, std::nullopt);
            // What it holds is then unknown, and the folder read in part; an entry that went away
            // meanwhile took nothing with it.
            if (kind != ScanIssue::Kind::notFound)
                ++(entry.type == RawEntryType::directory ? listing_.unexaminedFolders
                                                         : listing_.unexaminedFiles);
            continue;
        }

        NodeKind kind = NodeKind::file;
        NodeFlags flags;
        if (entry.type == RawEntryType::directory) {
            const bool package = PackageDetector::isPackage(entry.name);
            kind = package ? NodeKind::package : NodeKind::directory;
            flags = package ? (NodeFlags::directory | NodeFlags::package) : NodeFlags::directory;
        } else if (entry.type == RawEntryType::symbolicLink) {
            kind = NodeKind::symbolicLink;
            flags = NodeFlags::symbolicLink;
        }
        if (entry.isHidden())
            flags |= NodeFlags::hidden;
        if (entry.isDataless())
            flags |= NodeFlags::dataless;
        if (entry.isCompressed())
            flags |= NodeFlags::compressed;
        const auto contribution = engine_.sizes_.contribution(entry);
        if (contribution.isHardLinked)
            flags |= NodeFlags::hardLinked;
        if (contribution.isAdditionalLink)
            flags |= NodeFlags::hardLinkAlreadyCounted;

        context_.name.assign(entry.name);
        context_.fileExtension = PathUtilities::lowercasedExtension(entry.name);
        context_.kind = kind;
        context_.flags = flags;
        context_.logicalSize = contribution.logical;
        context_.allocatedSize = contribution.allocated;
        context_.modified = dateFromStoredSeconds(entry.modified);
        context_.accessed = dateFromStoredSeconds(entry.accessed);
        context_.created = dateFromStoredSeconds(entry.created);
        const auto classification = classifier.compactClassification(context_, &scope_, engine_.now_);

        NodeInsertion insertion{.name = entry.name,
                                .flags = flags,
                                .state = ScanState::complete,
                                .logicalSize = contribution.logical,
                                .allocatedSize = contribution.allocated,
                                .modified = entry.modified,
                                .accessed = entry.accessed,
                                .created = entry.created,
                                .fileIdentifier = entry.fileIdentifier,
                                .classification = classification};
        if (kind == NodeKind::file) {
            // Both sizes must lie below the threshold. With a threshold of 1000, a file of 10
            // logical and 4096 allocated bytes keeps its own node, and so does a sparse one of
            // 5000 and 0; one of 999 and 512 is folded into a group.
            if (contribution.logical < configuration.retentionThreshold &&
                contribution.allocated < configuration.retentionThreshold) {
                addSmallFile(classification, entry, contribution.logical, contribution.allocated);
                continue;
            }
        } else if (kind == NodeKind::symbolicLink) {
            engine_.issues_.record(ScanIssue::Kind::symbolicLinkNotFollowed, context_.location.path,
                                   std::nullopt);
            insertion.state = ScanState::skipped;
        } else {
            // A subfolder: descended unless a rule of the scan leaves it out.
            std::optional<ScanIssue::Kind> skippedAs;
            bool boundary = false;
            if (entry.isMountPoint || entry.device != device) {
                if (context_.location.path == configuration.alreadyCountedMountPath) {
                    insertion.flags |= NodeFlags::otherVolume;
                    skippedAs = ScanIssue::Kind::alreadyCounted;
                } else if (!configuration.crossesVolumes || engine_.pseudoDevices_.contains(entry.device)) {
                    insertion.flags |= NodeFlags::otherVolume;
                    skippedAs = ScanIssue::Kind::mountPointSkipped;
                } else {
                    // A folder on another volume that may be crossed into is queued without an
                    // identity, so its listing is not held to the one seen from this side.
                    boundary = true;
                }
            }
            // The first reason found wins. A folder that is both online-only and excluded is
            // recorded as online-only and does not get the excluded flag.
            if (!skippedAs && entry.isDataless()) {
                skippedAs = ScanIssue::Kind::onlineOnly;
            } else if (!skippedAs && configuration.exclusions.contains(context_.location.path)) {
                insertion.flags |= NodeFlags::excluded;
                skippedAs = ScanIssue::Kind::excluded;
            }
            if (skippedAs || gated) {
                // A folder left out adds nothing, not even its own blocks, which for a mount point
                // are another volume's.
                insertion.state = ScanState::skipped;
                insertion.allocatedSize = 0;
            }
            if (skippedAs) {
                engine_.issues_.record(*skippedAs, context_.location.path, std::nullopt);
            } else if (gated) {
                // Only noted here and recorded once for the parent after the loop, so many
                // containers give one issue. A folder with a reason of its own has been recorded
                // by itself instead.
                containersSkipped = true;
            } else {
                // The two indexes drift apart, because failed entries and small files take no
                // insertion. For a failed entry, a small file and then a subfolder, entry is 2 and
                // insertion is 0. The size is the right index only because the insertion is
                // appended at the end of this same pass.
                pending_.push_back({.entry = i,
                                    .insertion = listing_.entries.size(),
                                    .identity = boundary
                                                    ? std::nullopt
                                                    : std::optional<FileSystemIdentity>(entry.identity()),
                                    .kind = kind,
                                    .classification = classification});
                insertion.state = ScanState::pending;
            }
        }
        listing_.entries.push_back(insertion);
    }
    if (containersSkipped)
        engine_.issues_.record(ScanIssue::Kind::appContainersSkipped, item.path, std::nullopt);
}

void FolderScan::addSmallFile(const CompactClassification& classification, const RawEntry& entry,
                              std::int64_t logical, std::int64_t allocated) {
    // Maps a category to its place in smallItems, in order of first appearance. Files of
    // categories A, B and A make groups 0 and 1, with counts 2 and 1. The storage code must be
    // below 32, the size of the array.
    auto& position = groupOfCategory_[storageCode(classification.category)];
    if (position < 0) {
        position = static_cast<int>(listing_.smallItems.size());
        listing_.smallItems.push_back({.count = 0,
                                       .logicalSize = 0,
                                       .allocatedSize = 0,
                                       .newestModified = 0,
                                       .classification = classification});
    }
    auto& group = listing_.smallItems[static_cast<std::size_t>(position)];
    ++group.count;
    group.logicalSize += logical;
    group.allocatedSize += allocated;
    group.newestModified = laterTime(group.newestModified, entry.modified);
    // The rest of the classification stays that of the group's first file; the safety is combined
    // anew with each file that joins.
    group.classification.safety = atLeast(group.classification.safety, classification.safety);
}

// A folder with subfolders cannot wait, because their work items need the node ids that inserting
// gives. The size limit counts the entries read, not the insertions: 256 may wait, 257 may not,
// even if they all fold into one group.
bool FolderScan::gather() {
    if (!pending_.empty() || entryCount_ > gatheredEntries)
        return false;
    if (gatheredCount_ == 0)
        gatheredSince_ = std::chrono::steady_clock::now();
    // Swapping vectors leaves their elements where they are, so the names in the listing stay
    // valid in the new place. In exchange, the worker gets buffers of an earlier listing to fill
    // again.
    std::swap(listing_, gathered_[gatheredCount_]);
    std::swap(entries_, gatheredEntries_[gatheredCount_]);
    // The fourth listing fills the last place and is inserted at once, so the count is back to 0
    // before another folder is gathered.
    if (++gatheredCount_ == gatheredListings)
        insertGathered();
    return true;
}

// Places past the count may still hold listings inserted earlier, so only the first count are
// handed over.
void FolderScan::insertGathered() {
    // Counted out first: a listing is never inserted twice, even when inserting fails.
    if (const auto count = std::exchange(gatheredCount_, 0); count != 0)
        engine_.tree_.insertListings(std::span(gathered_).first(count), batch_);
}

// The current listing goes last, behind the gathered ones, and with none gathered it goes alone.
std::vector<NodeID> FolderScan::insertWithGathered() {
    const auto count = std::exchange(gatheredCount_, 0);
    std::swap(listing_, gathered_[count]);
    auto ids = engine_.tree_.insertListings(std::span(gathered_).first(count + 1), batch_);
    // Swapped back because process still compares the ids with listing_ and reads the names of the
    // pending subfolders from entries_.
    std::swap(listing_, gathered_[count]);
    return ids;
}

void FolderScan::trimBuffers() {
    // The listings gathered were inserted with this folder's: their names are free to go too.
    for (auto& entries : gatheredEntries_)
        if (entries.capacity() > gatheredEntries)
            entries = {};
    if (entries_.capacity() <= keptEntries)
        return;
    // The insertions in listing_ refer to names in entries_, so neither is kept without the other.
    entries_ = {};
    listing_.entries = {};
    pending_ = {};
}

} // namespace sorvik
