// Turns a request into a ready scan run and brings a stored scan back: checks a scan root, records
// the new session and assembles the engine; reopens one folder of a finished tree for a rescan; and
// rebuilds a stored session's tree, reclassifying it when the rule catalogue has changed since.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanIssue.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/ScanSession.hpp"
#include "SorvikCore/ScanSessionRepository.hpp"
#include "SorvikCore/ScanSummary.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikScanner/FileEnumerator.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikScanner/ScanConfiguration.hpp"
#include "SorvikScanner/ScanRun.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sorvik {

// Immutable once made, so any thread may call it; everything a scan changes lives in its run, its
// tree and the repository, which serialises its own calls.
class ScanCoordinator {
public:
    struct RestoredSession {
        ScanSession session; // exactly as stored
        std::shared_ptr<ScanTree> tree;
        std::vector<ScanIssue> issues;
    };

    // Without a concurrency, one scanner thread per available processor, 2 to 8.
    ScanCoordinator(std::shared_ptr<ScanSessionRepository> repository, ClassificationEngine classifier,
                    std::shared_ptr<const FileEnumerator> enumerator, MetadataCollector metadata,
                    std::chrono::steady_clock::duration persistInterval,
                    std::optional<std::int64_t> maximumConcurrency = std::nullopt);

    // Checks the root (never following a link), stores a new session in progress and gives the run
    // that scans it. `previousSummary`, of an earlier completed scan of the same root, only feeds the
    // progress estimate; `now` is the reference date of age-dependent rules. Throws
    // ScanPreparationError, with nothing stored, for a root that is missing, unreadable, not a folder
    // or a link; a failing save of the session passes on the repository's error.
    std::shared_ptr<ScanRun> prepareScan(const ScanScope& scope,
                                         const std::optional<ScanSummary>& previousSummary, Date now) const;

    // Empties the finished folder `id` of the tree and gives the run that lists it again inside the
    // same session; `session` and `issues` are the tree's current record and issue samples. Writes
    // nothing, so that it never waits for the store: the run stores the session as running first.
    // Throws ScanPreparationError (rescanUnavailable for a node that is no folder of the
    // tree or still being scanned, rootNotFound when the folder is gone or no longer a folder),
    // leaving the tree untouched.
    std::shared_ptr<ScanRun> prepareRescan(NodeID id, std::shared_ptr<ScanTree> tree,
                                           const ScanSession& session, const std::vector<ScanIssue>& issues,
                                           Date now) const;

    // The stored session with its rebuilt tree and issues, the tree reclassified when the session
    // carries another rule-catalogue version than RuleCatalog::version; none for an unknown session or one
    // whose nodes were pruned. Never writes. Passes on the repository's errors and ScanTreeError for rows
    // that do not make a tree.
    std::optional<RestoredSession> restoreSession(const Uuid& sessionID, Date now) const;

private:
    ScanConfiguration configuration(const ScanScope& scope) const;
    ScanRun::Setup setup(ScanSession session, std::shared_ptr<ScanTree> tree,
                         std::unique_ptr<IssueCollector> issues, const ScanScope& scope, Date now) const;

    const std::shared_ptr<ScanSessionRepository> repository_;
    const ClassificationEngine classifier_;
    const std::shared_ptr<const FileEnumerator> enumerator_;
    const MetadataCollector metadata_;
    const std::chrono::steady_clock::duration persistInterval_;
    const std::optional<std::int64_t> maximumConcurrency_;
};

} // namespace sorvik
