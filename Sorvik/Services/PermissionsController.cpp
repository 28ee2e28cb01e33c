/*
 * Puts folder access behind one object: asking for a folder, entering it and forgetting it go
 * through the shared permission manager, while this class keeps the latest state and the one
 * entered folder. Storing or dropping a grant ends in refresh(), which reads the state in the
 * background and publishes it through setState(). The entered folder's handle and path change
 * together in setActiveAccess().
 */
#include "Sorvik/Services/PermissionsController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikScanner/PermissionError.hpp"

namespace sorvik {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

PermissionsController::PermissionsController(std::shared_ptr<PermissionManager> manager,
                                             std::shared_ptr<WorkspaceActions> workspace,
                                             std::shared_ptr<FolderPanel> panel, QObject* parent)
    : QObject(parent), manager_(std::move(manager)), workspace_(std::move(workspace)),
      panel_(std::move(panel)) {
    // Only the sandbox flag is read here; the rest of the state keeps its defaults until refresh()
    // or setState() replaces it.
    state_.isSandboxed = manager_->isSandboxed();
}

void PermissionsController::setState(PermissionState state) {
    if (state == state_)
        return;
    state_ = std::move(state);
    emit stateChanged();
}

std::optional<std::string> PermissionsController::requestAccess(const std::string& folder,
                                                                const std::optional<std::string>& name) {
    const auto shown = name.value_or(std::string(PathUtilities::lastComponent(folder)));
    const auto message =
        L10n::format("macOS asks you to confirm which folders Sorvik may read. Select “%@” and "
                     "click Grant Access. Only names, sizes and dates are read.",
                     "The system asks you to confirm which folders Sorvik may read. Select “%@” and "
                     "click Grant Access. Only names, sizes and dates are read.",
                     {shown});
    const auto prompt = L10n::string("Grant Access", "Grant Access");
    const auto chosen = panel_->chooseFolder(folder, qText(message), qText(prompt));
    if (!chosen)
        return std::nullopt;
    try {
        // A grant that cannot be stored is only logged and the folder is still returned, so the
        // return value names the user's choice and does not prove a grant.
        manager_->storeBookmark(*chosen);
    } catch (const PermissionError& error) {
        SorvikLog::write(SorvikLog::bookmarkFailed, {error.message()});
    }
    refresh();
    return chosen;
}

void PermissionsController::beginAccess(const std::string& location) {
    const auto path = PathUtilities::normalize(location);
    // With /data entered, a request for /data/photos returns here and keeps the current handle.
    if (activeAccessPath_ && PathUtilities::isInside(path, *activeAccessPath_))
        return;
    if (activeAccess_)
        activeAccess_->stop();
    // Left as they were when entering fails; the old handle is stopped and stays so.
    auto access = manager_->beginAccess(location);
    setActiveAccess(std::move(access), path);
}

QFuture<void> PermissionsController::refresh() {
    // Each refresh takes the next number. If refresh 1 finishes after refresh 2 has started, its 1
    // no longer matches the counter's 2 and its result is dropped.
    const auto generation = ++refreshGeneration_;
    return runInBackground(
        this, [manager = manager_] { return manager->currentState(); },
        [this, generation](PermissionState state) {
            if (generation == refreshGeneration_)
                setState(std::move(state));
        });
}

void PermissionsController::forgetFolder(const std::string& path) {
    manager_->removeBookmark(path);
    if (activeAccessPath_ && *activeAccessPath_ == path) {
        if (activeAccess_)
            activeAccess_->stop();
        setActiveAccess(nullptr, std::nullopt);
    }
    refresh();
}

void PermissionsController::setActiveAccess(std::shared_ptr<SecurityScopedAccess> access,
                                            std::optional<std::string> path) {
    // Compared before the moves overwrite the old values. The signal waits until both fields are
    // set, so a slot reads a matching pair.
    const bool changed = access != activeAccess_ || path != activeAccessPath_;
    activeAccess_ = std::move(access);
    activeAccessPath_ = std::move(path);
    if (changed)
        emit activeAccessChanged();
}

} // namespace sorvik
