#include "SorvikScanner/ScanCoordinator.hpp"

#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTreeError.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/NodeContextBuilder.hpp"
#include "SorvikScanner/RawEntry.hpp"
#include "SorvikScanner/ScanPreparationError.hpp"
#include "SorvikScanner/StartupDisk.hpp"
#include "SorvikScanner/TreeReclassifier.hpp"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <utility>

namespace sorvik {

namespace {

// The examined root, which must be a folder this process can open.
RawEntry examineRoot(const std::string& path) {
    const auto entry = RawEntry::atPath(path);
    // errno is read before the path is copied, which may allocate.
    if (const int error = errno; !entry)
        throw ScanPreparationError::rootNotFound(path, error);
    switch (entry->type) {
    case RawEntryType::symbolicLink:
        throw ScanPreparationError::rootIsSymbolicLink(path);
    case RawEntryType::directory:
        break;
    default:
        throw ScanPreparationError::rootNotADirectory(path);
    }
    // A folder that can be examined but not read would scan as nothing at all.
    if (!UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))) {
        const int error = errno;
        throw ScanPreparationError::rootNotFound(path, error);
    }
    return *entry;
}

// The earlier counts less one for each dropped sample; kinds left with none are gone.
std::map<std::string, std::int64_t> countsLess(std::map<std::string, std::int64_t> counts,
                                               const std::vector<ScanIssue>& dropped) {
    for (const auto& issue : dropped) {
        const auto found = counts.find(std::string(rawValue(issue.kind)));
        if (found != counts.end() && --found->second <= 0)
            counts.erase(found);
    }
    return counts;
}

} // namespace

ScanCoordinator::ScanCoordinator(std::shared_ptr<ScanSessionRepository> repository,
                                 ClassificationEngine classifier,
                                 std::shared_ptr<const FileEnumerator> enumerator, MetadataCollector metadata,
                                 std::chrono::steady_clock::duration persistInterval,
                                 std::optional<std::int64_t> maximumConcurrency)
    : repository_(std::move(repository)), classifier_(std::move(classifier)),
      enumerator_(std::move(enumerator)), metadata_(metadata), persistInterval_(persistInterval),
      maximumConcurrency_(maximumConcurrency) {}

ScanConfiguration ScanCoordinator::configuration(const ScanScope& scope) const {
    const auto root = scope.normalizedRootPath();
    return ScanConfiguration::make(scope, classifier_.homeDirectory(), maximumConcurrency_,
                                   StartupDisk::alreadyCountedMountPath(root));
}

ScanRun::Setup ScanCoordinator::setup(ScanSession session, std::shared_ptr<ScanTree> tree,
                                      std::unique_ptr<IssueCollector> issues, const ScanScope& scope,
                                      Date now) const {
    return {.session = std::move(session),
            .tree = std::move(tree),
            .classifier = classifier_,
            .configuration = configuration(scope),
            .enumerator = enumerator_,
            .issues = std::move(issues),
            .now = now,
            .workItems = {},
            .repository = repository_,
            .persistInterval = persistInterval_,
            .previousSummary = std::nullopt};
}

std::shared_ptr<ScanRun> ScanCoordinator::prepareScan(const ScanScope& scope,
                                                      const std::optional<ScanSummary>& previousSummary,
                                                      Date now) const {
    const auto rootPath = PathUtilities::normalize(scope.rootURL);
    const auto entry = examineRoot(rootPath);
    const auto context = AncestorContextResolver(classifier_, *enumerator_).rootContext(rootPath, now);
    auto tree = std::make_shared<ScanTree>(scope.rootURL, context.classification, entry.modified,
                                           entry.allocatedSize);

    ScanSession session{.id = Uuid::random(),
                        .scope = scope,
                        .startedAt = now,
                        .finishedAt = std::nullopt,
                        .state = ScanSessionState::inProgress,
                        .summary = {},
                        .ruleCatalogVersion = RuleCatalog::version,
                        .volume = metadata_.volumeInfo(scope.rootURL)};
    repository_->saveSession(session);

    auto parts = setup(std::move(session), std::move(tree),
                       std::make_unique<IssueCollector>(IssueCollector::defaultSamplesPerKind), scope, now);
    parts.workItems.push_back(context.workItem(classifier_, rootPath));
    parts.previousSummary = previousSummary;
    return std::make_shared<ScanRun>(std::move(parts));
}

std::shared_ptr<ScanRun> ScanCoordinator::prepareRescan(NodeID id, std::shared_ptr<ScanTree> tree,
                                                        const ScanSession& session,
                                                        const std::vector<ScanIssue>& issues,
                                                        Date now) const {
    const auto context = NodeContextBuilder(classifier_).workContext(id, *tree);
    if (!context)
        throw ScanPreparationError::rescanUnavailable();
    const auto entry = RawEntry::atPath(context->path);
    if (const int error = errno; !entry)
        throw ScanPreparationError::rootNotFound(context->path, error);
    if (entry->type != RawEntryType::directory)
        throw ScanPreparationError::rootNotFound(context->path, ENOTDIR);
    if (!tree->reopenDirectory(id))
        throw ScanPreparationError::rescanUnavailable();

    // The rescan meets the issues at or below the folder again; the rest of the tree keeps its own,
    // both the samples and the counts. A sibling whose name differs only in letter case is another
    // folder on Linux and keeps its issues.
    std::vector<ScanIssue> kept, dropped;
    for (const auto& issue : issues)
        (PathUtilities::isInsideExactly(issue.path, context->path) ? dropped : kept).push_back(issue);
    auto collector = std::make_unique<IssueCollector>(IssueCollector::defaultSamplesPerKind);
    collector->seed(kept, countsLess(session.summary.issueCounts, dropped));

    // The run stores it as running before it rewrites any node, and its final write completes it again.
    auto copy = session;
    copy.state = ScanSessionState::inProgress;
    auto parts = setup(std::move(copy), std::move(tree), std::move(collector), session.scope, now);
    parts.storesSessionAtStart = true;
    parts.workItems.push_back({.nodeID = id,
                               .path = context->path,
                               .location = classifier_.location(context->path),
                               .kind = context->kind,
                               .classification = context->classification,
                               .inherited = context->inherited,
                               .inheritedFromPath = context->inheritedFromPath,
                               .parentMarkers = context->parentMarkers,
                               .identity = entry->identity()});
    return std::make_shared<ScanRun>(std::move(parts));
}

std::optional<ScanCoordinator::RestoredSession> ScanCoordinator::restoreSession(const Uuid& sessionID,
                                                                                Date now) const {
    auto session = repository_->loadSession(sessionID);
    if (!session)
        return std::nullopt;
    // The rows join the tree a run at a time as they are read: a restore never holds them all.
    bool stored = false;
    std::shared_ptr<ScanTree> tree;
    try {
        tree = std::make_shared<ScanTree>(session->scope.rootURL, [&](const ScanTree::RowRuns& attach) {
            repository_->visitNodes(sessionID, [&](std::span<const PersistedNode> rows) {
                stored = stored || !rows.empty();
                attach(rows);
            });
        });
    } catch (const ScanTreeError&) {
        if (stored)
            throw;
        return std::nullopt; // a session whose nodes were never saved
    }
    if (session->ruleCatalogVersion != RuleCatalog::version) {
        TreeReclassifier::reclassify(*tree, classifier_, now);
        // The stored summary counted the categories as the older catalogue classified the files.
        session->summary.categories = tree->categoryAggregates();
    }
    auto issues = repository_->loadIssues(sessionID);
    return RestoredSession{std::move(*session), std::move(tree), std::move(issues)};
}

} // namespace sorvik
