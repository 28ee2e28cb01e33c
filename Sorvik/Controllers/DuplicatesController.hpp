// Runs the search for byte-identical files over the current scan tree, holds its phase and the
// groups it found, suggests which copy of each group to keep, and turns any other copy into a
// cleanup candidate. Lives on the main thread; the search runs in the background, one at a time,
// and stops when cancelled.
#pragma once

#include "Sorvik/Controllers/DuplicatesPhase.hpp"
#include "Sorvik/Services/Announcer.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/DuplicateGroup.hpp"
#include "SorvikCore/DuplicateScanOptions.hpp"
#include "SorvikCore/FileHashCacheRepository.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace sorvik {

class DuplicatesController final : public QObject {
    Q_OBJECT

public:
    using Phase = DuplicatesPhase;

    // `catalog` is the classifier's, copied: the search looks up the rules stored in the tree.
    DuplicatesController(std::shared_ptr<FileHashCacheRepository> hashCache, RuleCatalog catalog,
                         std::shared_ptr<Announcer> announcer, QObject* parent = nullptr);
    ~DuplicatesController() override;

    const Phase& phase() const { return phase_; }
    // Of the last completed analysis, in the order the search returned them.
    const std::vector<DuplicateGroup>& groups() const { return groups_; }
    // The application model empties them when a new scan begins.
    void setGroups(std::vector<DuplicateGroup> groups);
    // Drops the copies at the paths or inside them, which are gone from the disk, and every group
    // left without two distinct storages, as the search would not have reported it.
    void removePaths(const std::vector<std::string>& paths);
    // What moving all but one storage of every group to the Trash would free.
    std::int64_t reclaimableBytes() const;

    // Begins an analysis of the tree, unless one is running. The groups stay until it completes.
    // The future finishes once its outcome is applied or dropped.
    QFuture<void> start(std::shared_ptr<const ScanTree> tree, const DuplicateScanOptions& options);
    // Stops the analysis under way, if any, and settles the phase: finished while groups are held,
    // else idle.
    void cancel();

    // The copy suggested to keep: the oldest outside sensitive places, downloads and the Trash,
    // else the oldest of all. None only for a group without copies.
    static std::optional<DuplicateCopy> keeper(const DuplicateGroup& group);
    // The candidate that proposes moving this copy of the group to the Trash.
    static CleanupCandidate makeCandidate(const DuplicateCopy& copy, const DuplicateGroup& group);

signals:
    void phaseChanged();
    void groupsChanged();

private:
    void setPhase(Phase phase);
    // A report of the run, on the main thread; dropped unless that run is the current one and runs.
    void applyProgress(std::uint64_t run, const DuplicateScanProgress& progress);

    Phase phase_ = Phase::idle();
    std::vector<DuplicateGroup> groups_;
    const std::shared_ptr<FileHashCacheRepository> hashCache_;
    const std::shared_ptr<const RuleCatalog> catalog_;
    std::shared_ptr<Announcer> announcer_;
    // Stops the current run; kept after it completes until the next start or cancel.
    std::optional<std::stop_source> task_;
    // Raised by every start, so that the late outcome of an overtaken run changes nothing.
    std::uint64_t run_ = 0;
};

} // namespace sorvik
