/*
 * Ties the application's controllers together: it owns them, listens to their signals and passes
 * the outcome of one on to the others. A scan passes through beginScan, which may stop to ask for
 * access, to performScan, which clears old results and starts the scan controller; results come
 * back through scanResultsChanged, which refreshes explorer, inspector and suggestions. Paths
 * removed by a cleanup are taken out of those views without a new scan. start runs the launch
 * steps one after another and reads the store again if the database was replaced meanwhile.
 */
#include "Sorvik/App/AppModel.hpp"

#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikScanner/PermissionError.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

namespace sorvik {

namespace {

// A volume's own folder: "/Volumes/<name>" and nothing below it.
bool isVolumeRoot(std::string_view path) {
    // The prefix and one trailing slash are cut off, and what remains must be a single name:
    // "/Volumes/Backup/" leaves "Backup" and passes, "/Volumes/Backup/Photos" still holds a slash
    // and fails, and "/Volumes/" leaves nothing and fails.
    constexpr std::string_view volumes = "/Volumes/";
    if (!path.starts_with(volumes))
        return false;
    auto name = path.substr(volumes.size());
    if (name.ends_with('/'))
        name.remove_suffix(1);
    return !name.empty() && name.find('/') == std::string_view::npos;
}

} // namespace

// Members are initialised in the order of their declaration, and some depend on it:
// selectedScopeKind_ reads settings_, and panel_ copies the pointer that permissions_ then takes
// by move. A remembered scope kind that is not offered for this home directory falls back to the
// home folder.
AppModel::AppModel(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                   std::shared_ptr<FolderPanel> panel, std::shared_ptr<FilePanel> filePanel, QObject* parent)
    : QObject(parent), environment_(environment), panel_(panel), settings_(environment.settingsRepository),
      selectedScopeKind_(isOffered(settings_.settings().lastScopeKind, environment.homeDirectory)
                             ? settings_.settings().lastScopeKind
                             : ScanScopeKind::home),
      links_(environment.configuration, environment.workspace), banners_(announcer),
      permissions_(environment.permissionManager, environment.workspace, std::move(panel)),
      scan_(environment, announcer), suggestions_(*environment.classifier, environment.inventory),
      cleanup_(environment, announcer),
      duplicates_(environment.hashCache, environment.classifier->catalog(), announcer),
      inspector_(*environment.classifier, environment.inventory),
      explorer_(*environment.classifier, environment.inventory), uninstall_(environment, announcer),
      knowledge_(
          environment, [this] { return settings_.settings().intelligence.knowledgeBaseEnabled; },
          std::move(filePanel)) {
    // The model receives these signals, so they stop reaching it once it is gone.
    connect(&scan_, &ScanController::resultsChanged, this, &AppModel::scanResultsChanged);
    // Both handlers of this signal run in the order they are connected: the kind of the new
    // session is remembered first, then its root is compared with the previous one.
    connect(&scan_, &ScanController::sessionChanged, this, &AppModel::rememberPreparedScopeKind);
    connect(&scan_, &ScanController::sessionChanged, this, &AppModel::followSessionRoot);
    connect(&cleanup_, &CleanupController::itemsRemoved, this, &AppModel::itemsRemovedByCleanup);
    connect(&cleanup_, &CleanupController::itemsRestored, this, &AppModel::itemsRestored);
    connect(environment.databaseRecovery.get(), &DatabaseRecovery::recovered, this,
            &AppModel::databaseRecovered);
    connect(&cleanup_, &CleanupController::recoveryChanged, this, &AppModel::cleanupsSettled);
    // Whichever of the restore, the recovery and the history comes last finds the other two.
    connect(&cleanup_, &CleanupController::recoveryChanged, this, &AppModel::dropItemsMovedSinceTheScan);
    connect(&cleanup_, &CleanupController::entriesByOperationChanged, this,
            &AppModel::dropItemsMovedSinceTheScan);
    // Failures of the workspace, such as those met while opening something, appear as banners
    // instead of being handled by each caller.
    environment_.workspace->reportFailuresTo(
        this, [this](const QString& message) { banners_.show(message, "exclamationmark.triangle"); });
    // The inspector shows the explorer's selection, or nothing, whoever changed it: going up selects
    // the folder left, opening a folder clears the selection.
    connect(&explorer_, &ExplorerController::selectedIDChanged, this,
            [this] { inspector_.load(explorer_.selectedID(), scan_.tree(), scan_.treeRevision()); });
    // Gives the controllers a refiner from the start; the launch sets it again once the stored
    // feedback is loaded.
    applyKnowledgeRefiner();
}

// The setters here share one pattern: an equal value emits nothing, which keeps views that write
// back what they were told from looping, and the new value is stored before the signal so that
// receivers read it.
void AppModel::setSection(AppSection section) {
    if (section == section_)
        return;
    section_ = section;
    emit sectionChanged();
}

void AppModel::setShowInspector(bool show) {
    if (show == showInspector_)
        return;
    showInspector_ = show;
    emit showInspectorChanged();
}

void AppModel::setAccessRequest(std::optional<AccessRequest> request) {
    if (request == accessRequest_)
        return;
    accessRequest_ = std::move(request);
    emit accessRequestChanged();
}

void AppModel::setSelectedScopeKind(ScanScopeKind kind) {
    if (kind == selectedScopeKind_)
        return;
    selectedScopeKind_ = kind;
    emit selectedScopeKindChanged();
}

void AppModel::setFirstScanChoice(ScanScopeKind kind) {
    if (kind == firstScanChoice_)
        return;
    firstScanChoice_ = kind;
    emit firstScanChoiceChanged();
}

// Can be called repeatedly: the launch runs once, and later calls get the future of that same
// launch.
QFuture<void> AppModel::start() {
    if (started_)
        return launch_;
    started_ = true;
    emit startedChanged();
    // Covers a recovery that took place before the constructor connected to the signal, which
    // would otherwise go unannounced.
    if (environment_.databaseRecovery->text())
        showDatabaseRecoveryBanner();
    permissions_.refresh();
    // Builds the inventory's snapshot before its first real use; the answer itself is not needed.
    runInBackground(
        this, [inventory = environment_.inventory] { inventory->installedApplicationNames(); }, [] {});
    // Set before the first step runs, so that a recovery reported by any step is put off until the
    // launch ends.
    launching_ = true;
    // The order matters: the refiner is rebuilt once the feedback is there, interrupted cleanups
    // are settled before the history is read so that it shows their outcome, and the last session
    // is restored after both.
    launch_ =
        runInOrder(this, {[this] { return knowledge_.loadFeedback(); },
                          [this] {
                              applyKnowledgeRefiner();
                              return cleanup_.recoverInterruptedOperations();
                          },
                          [this] { return cleanup_.reloadHistory(); },
                          [this] { return scan_.restoreLastSession(); }, [this] { return finishLaunch(); }});
    return launch_;
}

QFuture<void> AppModel::finishLaunch() {
    launching_ = false;
    // The flag is taken and cleared in one go, so the store is read again at most once per launch.
    // That second reading is returned as part of the chain, which makes the launch future cover it
    // too.
    return std::exchange(readAgainAfterLaunch_, false) ? readStoreAgain() : QtFuture::makeReadyFuture();
}

void AppModel::showDatabaseRecoveryBanner() {
    // Otherwise read only by someone who happens to open Diagnostics.
    banners_.show(
        environment_.databaseRecovery->failed()
            ? localized("The scan database is damaged and could not be recovered. Click for details.")
            : localized("The scan database was damaged and has been moved aside. Click for details."),
        "externaldrive.badge.exclamationmark", AppSection::diagnostics);
}

void AppModel::databaseRecovered() {
    showDatabaseRecoveryBanner();
    // The launch's reads up to the one that met the damage read the file moved aside; they are read
    // again once the launch is over, so that no answer of the moved file lands after a fresh one.
    if (launching_)
        readAgainAfterLaunch_ = true;
    else
        readStoreAgain();
}

void AppModel::cleanupsSettled() {
    // The review's notice is read only by someone who opens the review with items in it.
    const auto& recovery = cleanup_.recovery();
    // The signal also reports a recovery that has been cleared, and then there is nothing to
    // announce.
    if (!recovery)
        return;
    banners_.show(recovery->settledCleanups()
                      ? localized("A previous cleanup was interrupted and has been settled. Click to see it "
                                  "in History.")
                      : localized("A previous put back was interrupted and has been settled. Click to see it "
                                  "in History."),
                  "exclamationmark.arrow.triangle.2.circlepath", AppSection::history);
}

// Repeats the launch steps that read the store, in the same order. The feedback is not among them.
QFuture<void> AppModel::readStoreAgain() {
    return runInOrder(this, {[this] { return cleanup_.recoverInterruptedOperations(); },
                             [this] { return cleanup_.reloadHistory(); },
                             [this] {
                                 // A scan begun meanwhile saves into the fresh file: its session is
                                 // neither one to restore nor one left unfinished.
                                 return scan_.phase() == ScanController::Phase::idle()
                                            ? scan_.restoreLastSession()
                                            : QtFuture::makeReadyFuture();
                             }});
}

// Has to be called again whenever the knowledge changes, since the controllers keep the provider
// they were given.
void AppModel::applyKnowledgeRefiner() {
    // One provider for all of them, so their verdicts agree.
    const std::shared_ptr<const ClassificationRefiner> refiner = knowledge_.makeProvider();
    inspector_.setRefiner(refiner);
    explorer_.setRefiner(refiner);
    suggestions_.setRefiner(refiner);
    uninstall_.setRefiner(refiner);
}

// Asks for support only after a completed scan, and not once the card has been dismissed or when
// the build has no support link.
bool AppModel::shouldShowSupportCard() const {
    const auto& session = scan_.session();
    return session && session->state == ScanSessionState::completed && !links_.supportCardDismissed() &&
           links_.isAvailable(LinkController::Destination::support);
}

// The one place where this model builds a scope, so each scan takes volumes, app containers,
// exclusions and retention from the settings as they stand at the time of the call.
ScanScope AppModel::scopeFromSettings(ScanScopeKind kind, std::string_view root,
                                      std::optional<std::string> displayName) const {
    const auto& current = settings_.settings();
    return ScanScope::make(kind, root, std::move(displayName), current.crossVolumes,
                           current.includeAppContainers, current.exclusions, current.retentionThreshold);
}

// Empty when the environment knows no folder for the kind; startScan then lets the user choose
// one.
std::optional<ScanScope> AppModel::makeScope(ScanScopeKind kind) const {
    const auto root = environment_.scopeURL(kind);
    if (!root)
        return std::nullopt;
    return scopeFromSettings(kind, *root, std::nullopt);
}

void AppModel::rememberScopeKind(ScanScopeKind kind) {
    setSelectedScopeKind(kind);
    settings_.update([kind](UserSettings& settings) { settings.lastScopeKind = kind; });
}

// Without an argument the selected kind is used. A kind with a known folder is noted as being
// prepared, but stored in the settings only once its scan has really begun.
void AppModel::startScan(std::optional<ScanScopeKind> kind) {
    const auto chosen = kind.value_or(selectedScopeKind_);
    const auto scope = makeScope(chosen);
    if (!scope) {
        chooseFolderAndScan();
        return;
    }
    preparingScopeKind_ = chosen;
    beginScan(*scope);
}

void AppModel::rememberPreparedScopeKind() {
    // Taken and cleared on the first session change, whatever that change is, so a kind left over
    // from one attempt cannot be credited to a later one. If Home was prepared but the user
    // granted an unrelated folder, the session is a custom one, the kinds differ, and Home is not
    // remembered.
    const auto kind = std::exchange(preparingScopeKind_, std::nullopt);
    const auto& session = scan_.session();
    if (kind && session && session->state == ScanSessionState::inProgress && session->scope.kind == *kind)
        rememberScopeKind(*kind);
}

// Empties the suggestions when a running scan has moved to another root, since the old ones name
// files outside it. Scanning the same root again keeps them on show until the new results arrive,
// and the first session of a run has nothing to replace.
void AppModel::followSessionRoot() {
    const auto& session = scan_.session();
    auto root = session ? std::optional(session->scope.normalizedRootPath()) : std::nullopt;
    if (root == sessionRoot_)
        return;
    if (sessionRoot_ && session && session->state == ScanSessionState::inProgress)
        suggestions_.rebuild(nullptr, settings_.settings());
    sessionRoot_ = std::move(root);
}

std::optional<ScanScope> AppModel::chosenScopeToRescan() const {
    const auto& session = scan_.session();
    if (!session ||
        (session->scope.kind != ScanScopeKind::custom && session->scope.kind != ScanScopeKind::volume))
        return std::nullopt;
    return session->scope;
}

void AppModel::rescanChosenScope() {
    // Takes kind, root and name from the earlier scan but the options from the current settings,
    // so an exclusion added since then applies to the rescan.
    if (const auto scope = chosenScopeToRescan())
        beginScan(scopeFromSettings(scope->kind, scope->rootURL, scope->displayName));
}

// Used directly and by startScan for a kind without a folder. Cancelling the panel leaves
// everything as it was.
void AppModel::chooseFolderAndScan() {
    const auto chosen = panel_->chooseFolder(
        environment_.homeDirectory,
        localized("Choose a folder or volume to scan. Sorvik reads names, sizes and dates only."),
        localized("Scan"));
    if (!chosen)
        return;
    // In a sandbox the grant given by the panel is stored as a bookmark. A failure does not end
    // the attempt, because beginScan checks the access again.
    if (environment_.permissionManager->isSandboxed()) {
        try {
            environment_.permissionManager->storeBookmark(*chosen);
        } catch (const PermissionError&) {
            // The access decision below asks again.
        }
    }
    const auto scope = chosenFolderScope(*chosen);
    // Of the kinds a chosen folder can get, only the startup disk is remembered as the last one.
    // Choosing "/" therefore updates the setting, while "/Volumes/Backup" or an ordinary folder
    // leaves it alone.
    preparingScopeKind_ = scope.kind == ScanScopeKind::startupDisk ? std::optional(scope.kind) : std::nullopt;
    beginScan(scope);
}

// Sorts a path into one of three kinds: "/" is the startup disk, the top folder of a volume is a
// volume, and anything else is custom. The last two are named after the final component of the
// path, so "/Volumes/Backup" is shown as "Backup".
ScanScope AppModel::chosenFolderScope(const std::string& chosen) const {
    if (PathUtilities::normalize(chosen) == "/")
        return scopeFromSettings(ScanScopeKind::startupDisk, chosen, std::nullopt);
    const auto kind = isVolumeRoot(chosen) ? ScanScopeKind::volume : ScanScopeKind::custom;
    return scopeFromSettings(kind, chosen, std::string(PathUtilities::lastComponent(chosen)));
}

void AppModel::requestAccess(const ScanScope& scope) {
    // The random id tells two requests for the same folder apart.
    setAccessRequest(AccessRequest{.id = Uuid::random(), .scope = scope});
}

// The common entry for scans that have not yet been granted access. When the user has to choose
// the folder first, the scan stops here and goes on from grantAccess; the results on show stay
// untouched until then.
void AppModel::beginScan(const ScanScope& scope) {
    if (environment_.permissionManager->folderAccess(scope.rootURL).kind ==
        FolderAccess::Kind::needsUserSelection) {
        requestAccess(scope);
        return;
    }
    performScan(scope);
}

void AppModel::performScan(const ScanScope& scope) {
    // Access is opened before anything is cleared: if it fails, the user is asked again and still
    // has the previous results.
    try {
        permissions_.beginAccess(scope.rootURL);
    } catch (const PermissionError&) {
        requestAccess(scope);
        return;
    }
    // Old results have to go before the new scan starts, because node ids and paths of the old
    // tree mean nothing in the new one.
    resetResults();
    clearReviewOfOtherRoots(scope);
    // These two sections show results that the new scan replaces.
    if (section_ == AppSection::suggestions || section_ == AppSection::review)
        setSection(AppSection::overview);
    scan_.startScan(scope);
}

void AppModel::resetResults() {
    explorer_.reset();
    inspector_.clear();
    // Without groups, the stopped analysis settles as idle.
    duplicates_.setGroups({});
    duplicates_.cancel();
    suggestions_.setDuplicateCandidates({});
}

void AppModel::clearReviewOfOtherRoots(const ScanScope& scope) {
    const auto root = scope.normalizedRootPath();
    // One item from another root empties the whole review, not just that item. With requests under
    // "/home/a" and one rooted at "/opt/tool", a scan of "/home/a" clears them all, as the roots
    // are not all equal to the new one.
    if (std::ranges::any_of(cleanup_.requests(), [&](const CleanupRequestItem& request) {
            return request.scanRootPath() != root;
        }))
        cleanup_.clear();
}

void AppModel::grantAccess(AccessRequest request) {
    // Cleared first, so that a failure in performScan can set a new request without it being wiped
    // afterwards.
    setAccessRequest(std::nullopt);
    const auto granted = permissions_.requestAccess(request.scope.rootURL, request.scope.displayName);
    if (!granted)
        return;
    // Granting a parent is enough: a request for "/home/a/Docs" answered with "/home/a" still
    // scans just "/home/a/Docs". A folder that does not contain the requested one is scanned in
    // its place, as a custom scope.
    if (PathUtilities::isInside(request.scope.normalizedRootPath(), PathUtilities::normalize(*granted))) {
        performScan(request.scope);
        return;
    }
    performScan(scopeFromSettings(ScanScopeKind::custom, *granted,
                                  std::string(PathUtilities::lastComponent(*granted))));
}

void AppModel::rescanFolder(NodeID id) {
    scan_.rescanFolder(id);
}

void AppModel::grantHomeAccessForUninstall() {
    // The list is read again only after access was granted; a cancelled panel changes nothing.
    if (permissions_.requestAccess(environment_.homeDirectory, std::nullopt))
        uninstall_.reload();
}

// Runs for partial results of a running scan, for finished ones and for a restored session. The
// moved items are dropped before the refresh, so the explorer does not show them first and lose
// them a moment later.
void AppModel::scanResultsChanged() {
    if (const auto& session = scan_.session()) {
        try {
            permissions_.beginAccess(session->scope.rootURL);
        } catch (const PermissionError&) {
            // Access only helps the screens that read the disk; they report their own failures.
        }
    }
    dropItemsMovedSinceTheScan();
    refreshExplorerAndInspector();
    // While a scan runs its tree changes underneath; the suggestions wait for the finished one.
    if (!scan_.phase().isScanning())
        suggestions_.rebuild(scan_.tree(), settings_.settings());
}

// The scan's tree is reduced first because the refresh at the end reads it; the other controllers
// hold lists of their own and are told separately.
void AppModel::itemsRemovedByCleanup(const std::vector<std::string>& paths) {
    scan_.removePaths(paths);
    suggestions_.removePaths({paths.begin(), paths.end()});
    // The copies went with them: left listed, ticking one would send a missing path to the review.
    duplicates_.removePaths(paths);
    refreshExplorerAndInspector();
}

// Brings a restored or finished tree up to date with the cleanup journal. Its three sources arrive
// in no fixed order, so it is called for each of them and does nothing until session and tree are
// there. During a scan it waits, as the next change of the results calls it again.
void AppModel::dropItemsMovedSinceTheScan() {
    const auto& session = scan_.session();
    const auto& tree = scan_.tree();
    if (!session || !tree || scan_.phase().isScanning())
        return;
    // A move recorded before the scan last listed its folders is one the scan saw for itself.
    const auto listed = session->finishedAt.value_or(session->startedAt);
    // A set, because the same move can appear both in the history and in the recovery.
    std::set<std::string> moved;
    // Three conditions must hold: the entry ended in the trash, its time is not before the
    // listing, and the tree still has the path. With a scan finished at 10:00, a move at 10:05 is
    // dropped from the tree, while one at 9:50 is left to what the scan itself found.
    const auto take = [&](const CleanupJournalEntry& entry) {
        if (entry.status == CleanupEntryStatus::movedToTrash && entry.updatedAt >= listed &&
            tree->nodeIDForPath(entry.originalPath))
            moved.insert(entry.originalPath);
    };
    for (const auto& [operation, entries] : cleanup_.entriesByOperation())
        std::ranges::for_each(entries, take);
    if (const auto& recovery = cleanup_.recovery())
        std::ranges::for_each(recovery->foundInTrash, take);
    if (!moved.empty())
        itemsRemovedByCleanup({moved.begin(), moved.end()});
}

void AppModel::refreshExplorerAndInspector() {
    // The explorer is refreshed first, since the inspector then loads whatever selection the
    // explorer holds.
    explorer_.refresh(scan_.tree(), settings_.settings().sizeMode, scan_.treeRevision());
    inspector_.load(explorer_.selectedID(), scan_.tree(), scan_.treeRevision());
}

void AppModel::revealInExplorer(NodeID id, AppSection section) {
    const auto& tree = scan_.tree();
    if (const auto node = tree ? tree->node(id) : std::nullopt) {
        // The focus is the folder that contains the node, so that the node is visible and selected
        // inside it; the root has no parent and takes the focus itself. A node missing from the
        // tree leaves the explorer unchanged.
        explorer_.setFocusID(node->parentID.value_or(NodeID::root));
        explorer_.setSelectedID(id);
        explorer_.refresh(tree, settings_.settings().sizeMode, scan_.treeRevision());
    }
    inspector_.load(id, tree, scan_.treeRevision());
    setShowInspector(true);
    // The section changes last, so the screen that appears already has its focus and selection.
    setSection(section);
}

void AppModel::selectNode(std::optional<NodeID> id) {
    explorer_.setSelectedID(id);
    // Loaded here explicitly, so the inspector is also brought up to date when the selection stays
    // the same.
    inspector_.load(id, scan_.tree(), scan_.treeRevision());
}

void AppModel::itemsRestored() {
    // Restored files are not put back into the tree, hence the advice to rescan.
    banners_.show(localized("Restored. Rescan the folder to update sizes."), "arrow.uturn.backward.circle");
}

void AppModel::addToReview(const CleanupCandidate& candidate,
                           std::optional<std::int64_t> duplicateCopyCount) {
    const auto& session = scan_.session();
    if (!session)
        return;
    // Protected items are refused before they reach the cleanup controller, and the user is told
    // why.
    if (candidate.safetyLevel() == SafetyLevel::protected_) {
        banners_.show(localized("Protected items cannot be added to a cleanup review."), "lock.shield");
        return;
    }
    cleanup_.addCandidate(candidate, scan_.tree().get(), session->scope.normalizedRootPath(),
                          duplicateCopyCount);
    banners_.show(localized("Added “%@” to the cleanup review.", {candidate.name()}), "checklist");
}

void AppModel::addAllToReview(const std::vector<CleanupCandidate>& candidates) {
    const auto& session = scan_.session();
    if (!session || candidates.empty())
        return;
    // The number added is measured by how much the review grows, not by the length of the list:
    // growing from 4 requests to 7 reports 3, even if more candidates were passed in.
    const auto before = cleanup_.requests().size();
    cleanup_.addCandidates(candidates, scan_.tree().get(), session->scope.normalizedRootPath());
    const auto added = static_cast<std::int64_t>(cleanup_.requests().size() - before);
    const bool anyProtected = std::any_of(candidates.begin(), candidates.end(), [](const auto& candidate) {
        return candidate.safetyLevel() == SafetyLevel::protected_;
    });
    // The refusal is shown only when nothing at all was added. If some items went in, the banner
    // counts those and does not mention the protected ones.
    if (added == 0 && anyProtected)
        banners_.show(localized("Protected items cannot be added to a cleanup review."), "lock.shield");
    else if (added == 1)
        banners_.show(
            localized("Added “%@” to the cleanup review.", {cleanup_.requests().back().candidate().name()}),
            "checklist");
    else if (added > 1)
        banners_.show(localizedPlural(added, "Added %lld item to the cleanup review.",
                                      "Added %lld items to the cleanup review.", {added}),
                      "checklist");
}

// The inspector builds the candidate, so an item added from elsewhere is judged by the same
// refiner as the one on show.
void AppModel::addNodeToReview(NodeID id) {
    const auto& tree = scan_.tree();
    if (!tree)
        return;
    if (const auto candidate = inspector_.makeCandidate(id, *tree))
        addToReview(*candidate, std::nullopt);
}

std::int64_t AppModel::addUninstallItemsToReview(const std::vector<UninstallItem>& items) {
    // Normalised once, as it is compared with each item's path and serves as the root recorded for
    // items inside it.
    const auto home = PathUtilities::normalize(environment_.homeDirectory);
    try {
        permissions_.beginAccess(environment_.homeDirectory);
    } catch (const PermissionError&) {
        // The plan checks each item itself.
    }
    std::vector<CleanupCandidate> candidates;
    candidates.reserve(items.size());
    for (const auto& item : items)
        candidates.push_back(item.cleanupCandidate());
    // One change of the review, with one plan.
    const auto before = cleanup_.requests().size();
    // There is no scan tree for these items, so each gets a root from its path: one below the home
    // folder takes the home folder, and one elsewhere takes its parent, so "/opt/tool/data" gets
    // "/opt/tool".
    cleanup_.addCandidates(candidates, nullptr, [&home](const std::string& path) {
        return PathUtilities::isStrictlyInside(path, home)
                   ? home
                   : std::filesystem::path(path).parent_path().string();
    });
    const auto added = static_cast<std::int64_t>(cleanup_.requests().size() - before);
    // When nothing was added the current section stays, and the caller learns this from the
    // returned 0.
    if (added > 0) {
        setSection(AppSection::review);
        banners_.show(localizedPlural(added, "Added %lld item to the cleanup review.",
                                      "Added %lld items to the cleanup review.", {added}),
                      "checklist");
    }
    return added;
}

void AppModel::excludeFromFutureScans(std::string_view path) {
    // A returned text is the reason why the exclusion was refused, and it is shown as it is. The
    // tree already on show is not changed; the exclusion counts from the next scope built from the
    // settings.
    if (const auto refusal = settings_.addExclusion(path)) {
        banners_.show(QString::fromStdString(*refusal), "exclamationmark.triangle");
        return;
    }
    banners_.show(
        localized("“%@” will be skipped in future scans.", {std::string(PathUtilities::lastComponent(path))}),
        "eye.slash");
}

void AppModel::startDuplicateScan() {
    // Without a scanned tree there is nothing to compare, and the call has no effect.
    if (const auto& tree = scan_.tree())
        duplicates_.start(tree, settings_.settings().duplicateOptions);
}

void AppModel::sendDuplicatesToSuggestions() {
    std::vector<CleanupCandidate> candidates;
    for (const auto& group : duplicates_.groups()) {
        // The copy chosen to stay is left out by its path: a group of three with a keeper yields
        // two candidates.
        const auto keeper = DuplicatesController::keeper(group);
        for (const auto& copy : group.copies)
            if (!keeper || copy.url != keeper->url)
                candidates.push_back(DuplicatesController::makeCandidate(copy, group));
    }
    // Called once with the candidates of all groups together; resetResults empties the same list
    // when a new scan starts.
    suggestions_.setDuplicateCandidates(std::move(candidates));
}

} // namespace sorvik
