// The settings window's second pane: whether the next scan enters other volumes (Flatpak and snap
// data in the home are always scanned; this system keeps no other apps' containers to switch on),
// the size under which files are grouped, the excluded paths with a way to remove each, the
// smallest file the duplicate analysis compares and, inside the sandbox, the folders the user
// granted with a way to revoke each. Changes apply from the next scan or analysis.
#pragma once

#include "Sorvik/Components/SettingsForm.hpp"
#include "Sorvik/Components/SettingsNote.hpp"
#include "Sorvik/Components/SettingsSection.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Settings/PathRow.hpp"
#include "Sorvik/Settings/SettingsPicker.hpp"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class ScanningSettings : public QWidget {
    Q_OBJECT

public:
    ScanningSettings(SettingsStore& settings, PermissionsController& permissions, QWidget* parent = nullptr);

    QCheckBox& crossVolumes() { return crossVolumes_; }
    SettingsPicker& retentionThreshold() { return retentionThreshold_; }
    SettingsPicker& duplicateMinimum() { return duplicateMinimum_; }
    // Shown while there are no exclusions.
    ThemedLabel& noExclusions() { return noExclusions_; }
    const std::vector<std::unique_ptr<PathRow>>& exclusionRows() const { return exclusionRows_; }
    // Present only inside the sandbox.
    SettingsSection* grantedSection() { return granted_ ? &*granted_ : nullptr; }
    const std::vector<std::unique_ptr<PathRow>>& grantedRows() const { return grantedRows_; }

private:
    void refreshSettings();
    void refreshGrants();
    // Rebuilds the rows of a list when its paths changed; each row's button runs `action` on its path.
    void rebuildRows(SettingsSection& section, std::vector<std::unique_ptr<PathRow>>& rows,
                     const std::vector<std::string>& paths, const QString& title,
                     const std::function<void(const std::string&)>& action);

    SettingsStore& settings_;
    PermissionsController& permissions_;
    QVBoxLayout layout_;
    SettingsForm form_;
    SettingsSection scope_;
    SettingsSection exclusions_;
    SettingsSection duplicates_;
    std::optional<SettingsSection> granted_;
    QCheckBox crossVolumes_;
    SettingsPicker retentionThreshold_;
    SettingsNote retentionThresholdNote_;
    ThemedLabel noExclusions_;
    SettingsPicker duplicateMinimum_;
    std::vector<std::unique_ptr<PathRow>> exclusionRows_;
    std::vector<std::unique_ptr<PathRow>> grantedRows_;
};

} // namespace sorvik
