/*
 * Edits scan options and lists the stored exclusions and granted folders. Controls write through
 * SettingsStore, and Remove and Revoke buttons call the store or the permissions controller;
 * neither changes the rows directly. The change signals lead to refreshSettings and refreshGrants,
 * which redraw from the stored state. Both lists share rebuildRows, which has to cope with being
 * called from the click of a row it is about to replace.
 */
#include "Sorvik/Settings/ScanningSettings.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QSignalBlocker>
#include <algorithm>

namespace sorvik {

namespace {

// Values are in bytes with 1024 to the kilobyte, so the 64 KB choice stores 65536.
std::vector<SettingsPicker::Choice> retentionChoices() {
    return {
        {localized("64 KB"), 64 * 1024}, {localized("256 KB"), 256 * 1024}, {localized("1 MB"), 1024 * 1024}};
}

std::vector<SettingsPicker::Choice> duplicateMinimumChoices() {
    return {{localized("100 KB"), 100 * 1024},
            {localized("1 MB"), 1024 * 1024},
            {localized("10 MB"), 10 * 1024 * 1024}};
}

// Sets the box to the value without reporting it as a user's change.
void setQuietly(QCheckBox& box, bool on) {
    // The blocker restores the box's earlier signal state when the function returns.
    const QSignalBlocker blocker(box);
    box.setChecked(on);
}

} // namespace

ScanningSettings::ScanningSettings(SettingsStore& settings, PermissionsController& permissions,
                                   QWidget* parent)
    : QWidget(parent), settings_(settings), permissions_(permissions),
      exclusions_(localized("Excluded from scans")), duplicates_(localized("Duplicate analysis")),
      crossVolumes_(localized("Enter other volumes mounted inside the scanned folder")),
      retentionThreshold_(localized("Group files smaller than"), retentionChoices()),
      retentionThresholdNote_(
          localized("Small files are summarized per folder to keep scans fast and memory use low.")),
      noExclusions_(localized("No exclusions. Use “Exclude from Future Scans” in the Explorer."),
                    TextStyle::body, Theme::secondaryLabel()),
      duplicateMinimum_(localized("Ignore files smaller than"), duplicateMinimumChoices()) {
    setObjectName("scanningSettings");
    for (auto* row :
         std::initializer_list<QWidget*>{&crossVolumes_, &retentionThreshold_, &retentionThresholdNote_})
        scope_.addRow(*row);
    noExclusions_.setWordWrap(true);
    exclusions_.addRow(noExclusions_);
    duplicates_.addRow(duplicateMinimum_);
    form_.addSection(scope_);
    form_.addSection(exclusions_);
    form_.addSection(duplicates_);
    // The sandbox does not come and go while the application runs.
    if (permissions_.state().isSandboxed) {
        // The section exists only in the sandbox; refreshGrants tests the optional and does
        // nothing without it.
        granted_.emplace(localized("Folders Sorvik may read"));
        form_.addSection(*granted_);
    }
    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.addWidget(&form_);
    setLayout(&layout_);

    // Applies one edit to a copy of the current settings and stores the whole, so other fields
    // survive. The slots below capture this helper by value, because the local is gone once the
    // constructor ends.
    const auto change = [this](auto edit) {
        auto changed = settings_.settings();
        edit(changed);
        settings_.setSettings(changed);
    };
    connect(&crossVolumes_, &QCheckBox::toggled, this,
            [change](bool on) { change([on](UserSettings& s) { s.crossVolumes = on; }); });
    connect(&retentionThreshold_, &SettingsPicker::chosen, this, [change](std::int64_t value) {
        change([value](UserSettings& s) { s.retentionThreshold = value; });
    });
    connect(&duplicateMinimum_, &SettingsPicker::chosen, this, [change](std::int64_t value) {
        change([value](UserSettings& s) { s.duplicateOptions.minimumFileSize = value; });
    });
    connect(&settings_, &SettingsStore::settingsChanged, this, &ScanningSettings::refreshSettings);
    connect(&permissions_, &PermissionsController::stateChanged, this, &ScanningSettings::refreshGrants);
    refreshSettings();
    refreshGrants();
}

void ScanningSettings::refreshSettings() {
    const auto& current = settings_.settings();
    setQuietly(crossVolumes_, current.crossVolumes);
    retentionThreshold_.setValue(current.retentionThreshold);
    duplicateMinimum_.setValue(current.duplicateOptions.minimumFileSize);
    rebuildRows(exclusions_, exclusionRows_, current.exclusions, localized("Remove"),
                [this](const std::string& path) { settings_.removeExclusion(path); });
    // The hint stands in for the list and gives way as soon as there is one exclusion.
    noExclusions_.setVisible(current.exclusions.empty());
}

void ScanningSettings::refreshGrants() {
    if (granted_)
        rebuildRows(*granted_, grantedRows_, permissions_.state().bookmarkedFolders, localized("Revoke"),
                    [this](const std::string& path) { permissions_.forgetFolder(path); });
}

// Replaces all rows unless their paths already match the wanted ones in number and order. With
// rows A and B and paths holding only B, both rows go and a new one is made for B. Unrelated
// setting changes therefore leave the existing rows in place.
void ScanningSettings::rebuildRows(SettingsSection& section, std::vector<std::unique_ptr<PathRow>>& rows,
                                   const std::vector<std::string>& paths, const QString& title,
                                   const std::function<void(const std::string&)>& action) {
    if (std::ranges::equal(rows, paths, {}, &PathRow::path))
        return;
    // The row whose button is being handled may be among the old ones.
    for (auto& row : rows) {
        // Deletion waits for the event loop, so the row is hidden now; otherwise old and new rows
        // would show together. Releasing the pointer first keeps the clear below from deleting a
        // button whose click is still running.
        row->hide();
        row.release()->deleteLater();
    }
    rows.clear();
    for (const auto& path : paths) {
        auto row = std::make_unique<PathRow>(path, title);
        // Action and path are captured by value, since the row outlives this call and the list
        // passed in may change when the action runs.
        connect(&row->button(), &QPushButton::clicked, this, [action, path] { action(path); });
        section.addRow(*row);
        rows.push_back(std::move(row));
    }
}

} // namespace sorvik
