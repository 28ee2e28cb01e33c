/*
 * Turns what the user asks for, such as a scan, a folder or access, into calls on the settings,
 * permission, scan and banner controllers, and holds the shell's own state. Scans share one path:
 * a scope is built from the current settings, beginScan checks whether its root needs the user's
 * selection, and performScan opens access before it starts the scan. Both can put the scope into
 * an access request instead, from which grantAccess carries on. The setters signal only when the
 * value really changes.
 */
#include "Sorvik/Shell/AppModel.hpp"

#include "Sorvik/Shell/Background.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikScanner/PermissionError.hpp"

namespace sorvik {

namespace {

QString localized(std::string_view english) {
    return QString::fromStdString(L10n::string(english, english));
}

QString formatted(std::string_view english, const std::string& argument) {
    return QString::fromStdString(L10n::format(english, english, {argument}));
}

// A volume's own folder: "/Volumes/<name>" and nothing below it.
bool isVolumeRoot(std::string_view path) {
    // "/Volumes/Data" and "/Volumes/Data/" both leave "Data" and pass; "/Volumes/Data/Photos"
    // still holds a slash and "/Volumes/" leaves nothing, so both fail.
    constexpr std::string_view volumes = "/Volumes/";
    if (!path.starts_with(volumes))
        return false;
    auto name = path.substr(volumes.size());
    if (name.ends_with('/'))
        name.remove_suffix(1);
    return !name.empty() && name.find('/') == std::string_view::npos;
}

} // namespace

// Members initialise in the order the class declares them, whatever the order here. panel_ must be
// declared before permissions_ and banners_ before scan_, as the later of each pair moves the
// shared pointer away, and settings_ before selectedScopeKind_, which reads it.
AppModel::AppModel(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                   std::shared_ptr<FolderPanel> panel, QObject* parent)
    : QObject(parent), environment_(environment), panel_(panel), settings_(environment.settingsRepository),
      selectedScopeKind_(settings_.settings().lastScopeKind),
      links_(environment.configuration, environment.workspace), banners_(announcer),
      permissions_(environment.permissionManager, environment.workspace, std::move(panel)),
      scan_(environment, std::move(announcer)) {
    connect(&scan_, &ScanController::resultsChanged, this, &AppModel::scanResultsChanged);
}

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

// Changes the model alone; rememberScopeKind also stores the kind in the settings.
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

QFuture<void> AppModel::start() {
    // A repeated call does nothing and gets a finished future, even if the restore begun by the
    // first call is still running.
    if (started_)
        return QtFuture::makeReadyFuture();
    // Set before the signal, so a slot that calls start() again returns at once.
    started_ = true;
    emit startedChanged();
    permissions_.refresh();
    // Builds the inventory's snapshot before its first real use; the answer itself is not needed.
    runInBackground(
        this, [inventory = environment_.inventory] { inventory->installedApplicationNames(); }, [] {});
    return scan_.restoreLastSession();
}

bool AppModel::shouldShowSupportCard() const {
    const auto& session = scan_.session();
    return session && session->state == ScanSessionState::completed && !links_.supportCardDismissed() &&
           links_.isAvailable(LinkController::Destination::support);
}

ScanScope AppModel::scopeFromSettings(ScanScopeKind kind, std::string_view root,
                                      std::optional<std::string> displayName) const {
    // Reads the settings at the moment of the call, so a changed exclusion or threshold enters the
    // next scope built.
    const auto& current = settings_.settings();
    return ScanScope::make(kind, root, std::move(displayName), current.crossVolumes,
                           current.includeAppContainers, current.exclusions, current.retentionThreshold);
}

std::optional<ScanScope> AppModel::makeScope(ScanScopeKind kind) const {
    // A kind without a root gives no scope, which sends startScan to the folder panel.
    const auto root = environment_.scopeURL(kind);
    if (!root)
        return std::nullopt;
    return scopeFromSettings(kind, *root, std::nullopt);
}

void AppModel::rememberScopeKind(ScanScopeKind kind) {
    setSelectedScopeKind(kind);
    settings_.update([kind](UserSettings& settings) { settings.lastScopeKind = kind; });
}

void AppModel::startScan(std::optional<ScanScopeKind> kind) {
    const auto chosen = kind.value_or(selectedScopeKind_);
    const auto scope = makeScope(chosen);
    if (!scope) {
        chooseFolderAndScan();
        return;
    }
    // Comes after the scope check, so a kind that could not be scanned directly is not remembered
    // here.
    rememberScopeKind(chosen);
    beginScan(*scope);
}

void AppModel::chooseFolderAndScan() {
    const auto chosen = panel_->chooseFolder(
        environment_.homeDirectory,
        localized("Choose a folder or volume to scan. Sorvik reads names, sizes and dates only."),
        localized("Scan"));
    // Cancelling the panel leaves the scope kind, the section and the results as they were.
    if (!chosen)
        return;
    // Stored before beginScan, whose access check then comes after the bookmark.
    if (environment_.permissionManager->isSandboxed()) {
        try {
            environment_.permissionManager->storeBookmark(*chosen);
        } catch (const PermissionError&) {
            // The access decision below asks again.
        }
    }
    const auto scope = chosenFolderScope(*chosen);
    // The kind alone would not tell which volume or folder was chosen, so those choices are not
    // remembered.
    if (scope.kind == ScanScopeKind::startupDisk)
        rememberScopeKind(scope.kind);
    beginScan(scope);
}

// "/" becomes the startup disk without a display name, "/Volumes/Data" a volume named "Data", and
// "/Data/Photos" a custom scope named "Photos".
ScanScope AppModel::chosenFolderScope(const std::string& chosen) const {
    if (PathUtilities::normalize(chosen) == "/")
        return scopeFromSettings(ScanScopeKind::startupDisk, chosen, std::nullopt);
    const auto kind = isVolumeRoot(chosen) ? ScanScopeKind::volume : ScanScopeKind::custom;
    return scopeFromSettings(kind, chosen, std::string(PathUtilities::lastComponent(chosen)));
}

void AppModel::requestAccess(const ScanScope& scope) {
    // The fresh id tells apart two requests for the same scope.
    setAccessRequest(AccessRequest{.id = Uuid::random(), .scope = scope});
}

void AppModel::beginScan(const ScanScope& scope) {
    // Only needsUserSelection stops here; with any other answer performScan tries to open access
    // and may still end in a request.
    if (environment_.permissionManager->folderAccess(scope.rootURL).kind ==
        FolderAccess::Kind::needsUserSelection) {
        requestAccess(scope);
        return;
    }
    performScan(scope);
}

void AppModel::performScan(const ScanScope& scope) {
    try {
        // Comes before the section change and the scan, so a refusal leaves both the screen and
        // the current results alone.
        permissions_.beginAccess(scope.rootURL);
    } catch (const PermissionError&) {
        requestAccess(scope);
        return;
    }
    // These two sections show results that the new scan replaces.
    if (section_ == AppSection::suggestions || section_ == AppSection::review)
        setSection(AppSection::overview);
    scan_.startScan(scope);
}

// Takes the request by value because the first step clears accessRequest_; a reference to the
// stored request would lose its contents.
void AppModel::grantAccess(AccessRequest request) {
    setAccessRequest(std::nullopt);
    const auto granted = permissions_.requestAccess(request.scope.rootURL, request.scope.displayName);
    if (!granted)
        return;
    // The user may grant another folder than the one asked for. If "/Data/Photos" was asked and
    // "/Data" granted, the original scope is covered and scanned as it was. If "/Data/Photos/2020"
    // was granted, the scope is not covered, and a custom one named "2020" is built from the
    // current settings.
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

// Begins access for a session that did not come through performScan, such as one restored at
// start. Unlike there, a failure raises no access request.
void AppModel::scanResultsChanged() {
    if (const auto& session = scan_.session()) {
        try {
            permissions_.beginAccess(session->scope.rootURL);
        } catch (const PermissionError&) {
            // Access only helps the screens that read the disk; they report their own failures.
        }
    }
}

// Starts no rescan itself; the banner leaves that to the user.
void AppModel::itemsRestored() {
    banners_.show(localized("Restored. Rescan the folder to update sizes."), "arrow.uturn.backward.circle");
}

void AppModel::excludeFromFutureScans(std::string_view path) {
    // A returned value is the reason for a refusal, shown to the user as it is; no value means the
    // path was accepted.
    if (const auto refusal = settings_.addExclusion(path)) {
        banners_.show(QString::fromStdString(*refusal), "exclamationmark.triangle");
        return;
    }
    // Names just the last component: "Cache" for "/Data/Cache". Results already on screen are not
    // touched here, as exclusions take effect through the next scope.
    banners_.show(
        formatted("“%@” will be skipped in future scans.", std::string(PathUtilities::lastComponent(path))),
        "eye.slash");
}

} // namespace sorvik
