// The application's one observable state: the section shown, the inspector column, a pending
// folder-access question, the scope kinds the user chose, and the controllers every screen reads.
// It turns a scope kind or a chosen folder into a scan, asks for folder access when the sandbox
// needs a grant, and keeps the screens in step with new results. Lives on the main thread.
#pragma once

#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/DuplicatesController.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Controllers/InspectorController.hpp"
#include "Sorvik/Controllers/KnowledgeController.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Controllers/UninstallController.hpp"
#include "Sorvik/Services/AccessRequest.hpp"
#include "Sorvik/Services/Announcer.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/AppEnvironment.hpp"
#include "Sorvik/Services/AppSection.hpp"
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/FilePanel.hpp"
#include "Sorvik/Services/FolderPanel.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/ScanScopeKind.hpp"
#include "SorvikUninstall/UninstallItem.hpp"

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class AppModel final : public QObject, public AppActions {
    Q_OBJECT

public:
    // `panel` asks the user for folders: the one to scan, and the one to grant; `filePanel` for a
    // knowledge pack to install and where to export feedback.
    AppModel(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
             std::shared_ptr<FolderPanel> panel, std::shared_ptr<FilePanel> filePanel,
             QObject* parent = nullptr);

    AppSection section() const { return section_; }
    void setSection(AppSection section) override;
    bool showInspector() const { return showInspector_; }
    void setShowInspector(bool show) override;
    const std::optional<AccessRequest>& accessRequest() const { return accessRequest_; }
    void setAccessRequest(std::optional<AccessRequest> request);
    ScanScopeKind selectedScopeKind() const { return selectedScopeKind_; }
    void setSelectedScopeKind(ScanScopeKind kind);
    // The first-run choice of the onboarding screen.
    ScanScopeKind firstScanChoice() const override { return firstScanChoice_; }
    void setFirstScanChoice(ScanScopeKind kind) override;
    bool started() const { return started_; }

    const AppEnvironment& environment() const { return environment_; }
    SettingsStore& settings() { return settings_; }
    LinkController& links() { return links_; }
    BannerCenter& banners() { return banners_; }
    PermissionsController& permissions() { return permissions_; }
    ScanController& scan() { return scan_; }
    const ScanController& scan() const { return scan_; }
    SuggestionsController& suggestions() { return suggestions_; }
    CleanupController& cleanup() { return cleanup_; }
    DuplicatesController& duplicates() { return duplicates_; }
    InspectorController& inspector() { return inspector_; }
    ExplorerController& explorer() { return explorer_; }
    UninstallController& uninstall() { return uninstall_; }
    KnowledgeController& knowledge() { return knowledge_; }

    // The start-up sequence, once per model: permissions and the application inventory are read in
    // the background; then, in order, the stored feedback joins the knowledge, cut-off cleanups are
    // recovered, the history is read and the newest stored scan is restored. The future finishes
    // after the restore, and after reading the store again when it moved its file aside meanwhile;
    // a later call returns it again.
    QFuture<void> start();
    // Hands the knowledge provider, or none, to every controller that refines verdicts.
    void applyKnowledgeRefiner() override;
    bool shouldShowSupportCard() const;

    // The scope of a kind from the settings; none for kinds without a default root.
    std::optional<ScanScope> makeScope(ScanScopeKind kind) const;
    // Scans the kind (the selected one when none is given), or asks for a folder when the kind has
    // no default root.
    void startScan(std::optional<ScanScopeKind> kind = std::nullopt) override;
    void chooseFolderAndScan() override;
    // The scope of the results shown when no scope kind stands for it (a chosen folder or volume),
    // so that it can be scanned again; none otherwise.
    std::optional<ScanScope> chosenScopeToRescan() const;
    // Scans that scope again with the options the settings now hold; nothing without one.
    void rescanChosenScope();
    // What a folder chosen in the panel is scanned as: "/" is the startup disk, a folder directly
    // in "/Volumes" a volume named after it, anything else a custom folder named after it.
    ScanScope chosenFolderScope(const std::string& chosen) const;
    // Scans the scope, or asks for access when no grant covers its root.
    void beginScan(const ScanScope& scope);
    void performScan(const ScanScope& scope);
    // The answer to the access sheet: a grant of the requested folder or of an ancestor scans the
    // request's scope; a grant of another folder scans that folder instead.
    // Taken by value: the sheet usually passes the pending request, which this clears.
    void grantAccess(AccessRequest request);
    void rescanFolder(NodeID id) override;
    // Asks for access to the home folder, then lists the applications again.
    void grantHomeAccessForUninstall() override;

    // The scan controller has a new, finished or restored result.
    void scanResultsChanged();
    // Both follow the current tree: the explorer's focus, selection and search, the inspector's node.
    void refreshExplorerAndInspector() override;
    // Shows the node in the explorer, selected inside its folder, with the inspector open, and
    // switches to the section.
    void revealInExplorer(NodeID id, AppSection section) override;
    void selectNode(std::optional<NodeID> id) override;
    // A cleanup moved these paths to the Trash.
    void itemsRemovedByCleanup(const std::vector<std::string>& paths);
    void itemsRestored();
    // Adds the candidate to the cleanup review, unless it is protected, and says so in a banner.
    // Needs a current scan session.
    void addToReview(const CleanupCandidate& candidate,
                     std::optional<std::int64_t> duplicateCopyCount) override;
    // Adds the node as the inspector would describe it; small-item groups and the root are not added.
    void addAllToReview(const std::vector<CleanupCandidate>& candidates) override;
    void addNodeToReview(NodeID id) override;
    // Adds the items that are neither protected nor already under review, and returns how many.
    std::int64_t addUninstallItemsToReview(const std::vector<UninstallItem>& items) override;
    void excludeFromFutureScans(std::string_view path) override;
    void startDuplicateScan() override;
    // Every copy but the one to keep of each duplicate group becomes a suggestion.
    void sendDuplicatesToSuggestions() override;

signals:
    void sectionChanged();
    void showInspectorChanged();
    void accessRequestChanged();
    void selectedScopeKindChanged();
    void firstScanChoiceChanged();
    void startedChanged();

private:
    // Reads the store again when it moved its file aside during the launch.
    QFuture<void> finishLaunch();
    void showDatabaseRecoveryBanner();
    // The store moved its damaged file aside during the run: says so, and reads the store again.
    void databaseRecovered();
    // Recovery settled cleanups or put-backs a previous process left unfinished: says which, pointing
    // to History.
    void cleanupsSettled();
    // Takes out of the scan shown, as a finished run's are, the items the history and the recovery
    // show moved to the Trash since the scan last listed them: a run cut off by a kill never told
    // the scan, and its items are settled at the next launch, before or after the scan is restored.
    void dropItemsMovedSinceTheScan();
    // What was read from the file moved aside is read from the fresh one: the cleanups carried over
    // are settled, the history shows the journal that could be read, and the restore finds no scan.
    QFuture<void> readStoreAgain();
    // The scope with the four options the settings decide.
    ScanScope scopeFromSettings(ScanScopeKind kind, std::string_view root,
                                std::optional<std::string> displayName) const;
    // Selects the kind and remembers it as the last one scanned.
    void rememberScopeKind(ScanScopeKind kind);
    // Remembers the kind of the scan being prepared once its session begins: a scope whose scan
    // fails to prepare never becomes the default.
    void rememberPreparedScopeKind();
    void requestAccess(const ScanScope& scope);
    // A scan of another root began: the suggestions counted for the previous root go, so that no
    // badge counts them beside the new scan's progress.
    void followSessionRoot();
    // The screens of the previous results start afresh.
    void resetResults();
    // Empties a review that holds items of another scan root; one of the same root survives.
    void clearReviewOfOtherRoots(const ScanScope& scope);

    const AppEnvironment& environment_;
    std::shared_ptr<FolderPanel> panel_;
    AppSection section_ = AppSection::overview;
    bool showInspector_ = true;
    std::optional<AccessRequest> accessRequest_;
    ScanScopeKind firstScanChoice_ = ScanScopeKind::home;
    bool started_ = false;
    QFuture<void> launch_;
    // While the start-up sequence reads the store.
    bool launching_ = false;
    bool readAgainAfterLaunch_ = false;
    SettingsStore settings_;
    ScanScopeKind selectedScopeKind_;
    std::optional<ScanScopeKind> preparingScopeKind_;
    std::optional<std::string> sessionRoot_;
    LinkController links_;
    BannerCenter banners_;
    PermissionsController permissions_;
    ScanController scan_;
    SuggestionsController suggestions_;
    CleanupController cleanup_;
    DuplicatesController duplicates_;
    InspectorController inspector_;
    ExplorerController explorer_;
    UninstallController uninstall_;
    KnowledgeController knowledge_;
};

} // namespace sorvik
