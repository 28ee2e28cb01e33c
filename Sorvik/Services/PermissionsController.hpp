// The screens' view of folder access: the permission state, the grant of a folder chosen in a
// panel, the one granted folder entered for the scans and cleanups that need it, and forgetting a
// grant. The rules themselves are the permission manager's. Lives on the main thread.
#pragma once

#include "Sorvik/Services/FolderPanel.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"
#include "SorvikCore/PermissionState.hpp"
#include "SorvikScanner/PermissionManager.hpp"
#include "SorvikScanner/SecurityScopedAccess.hpp"

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sorvik {

class PermissionsController final : public QObject {
    Q_OBJECT

public:
    PermissionsController(std::shared_ptr<PermissionManager> manager,
                          std::shared_ptr<WorkspaceActions> workspace, std::shared_ptr<FolderPanel> panel,
                          QObject* parent = nullptr);

    const std::shared_ptr<WorkspaceActions>& workspace() const { return workspace_; }
    const PermissionState& state() const { return state_; }
    const std::shared_ptr<SecurityScopedAccess>& activeAccess() const { return activeAccess_; }
    const std::optional<std::string>& activeAccessPath() const { return activeAccessPath_; }

    void setState(PermissionState state);

    // Asks the user to grant `folder` (named `name`, else by its last component) and stores a grant
    // for the folder chosen, which may be another one. None when the user cancels.
    std::optional<std::string> requestAccess(const std::string& folder,
                                             const std::optional<std::string>& name = std::nullopt);
    // Enters the granted folder that covers `location`, unless the folder entered already covers
    // it; throws PermissionError when no grant does.
    void beginAccess(const std::string& location);
    // Reads the state away from the main thread; the returned future finishes once it is stored.
    // When refreshes overlap, the one started last is the one kept.
    QFuture<void> refresh();
    // Drops the grant stored under `path`, and leaves the folder if it is the entered one.
    void forgetFolder(const std::string& path);

signals:
    void stateChanged();
    void activeAccessChanged();

private:
    void setActiveAccess(std::shared_ptr<SecurityScopedAccess> access, std::optional<std::string> path);

    std::shared_ptr<PermissionManager> manager_;
    std::shared_ptr<WorkspaceActions> workspace_;
    std::shared_ptr<FolderPanel> panel_;
    PermissionState state_;
    std::shared_ptr<SecurityScopedAccess> activeAccess_;
    std::optional<std::string> activeAccessPath_;
    std::uint64_t refreshGeneration_ = 0;
};

} // namespace sorvik
