/*
 * Shows the state of disk access and offers to widen scans to other apps' data. Its values come
 * from the permissions controller and the settings store, and signals from both run refresh, which
 * rewrites them from the current state. The button writes to the settings store and leaves its own
 * hiding to refresh. Both sources are held by reference and must outlive the card.
 */
#include "Sorvik/Scan/AccessCard.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QLocale>

namespace sorvik {

AccessCard::AccessCard(const PermissionsController& permissions, SettingsStore& settings, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 10, parent), permissions_(permissions), settings_(settings),
      heading_(localized("Access"), "hand.raised", TextStyle::headline),
      fullDiskAccess_(localized("Full Disk Access (optional)")),
      explanation_(localized("Without Full Disk Access, macOS hides some locations (such as Mail, Messages "
                             "and Safari data) from every app. Granting it lets Sorvik measure those "
                             "folders; it never changes them without your review."),
                   TextStyle::callout, Theme::secondaryLabel()),
      grantedFolders_(localized("Folders you granted")) {
    setObjectName("diagnosticsAccess");
    setAccessibleName(heading_.text());
    fullDiskAccess_.setObjectName("diagnosticsFullDiskAccess");
    grantedFolders_.setObjectName("diagnosticsGrantedFolders");
    explanation_.setWordWrap(true);

    // No settings pane grants this access here, so the card offers no button to open one.
    includeContainers_.setObjectName("includeAppContainersButton");
    includeContainers_.setText(localized("Include Other Apps' Data in Scans"));
    includeContainers_.setToolTip(localized("macOS may ask for permission the next time you scan."));
    connect(&includeContainers_, &QPushButton::clicked, this, [this] {
        // This sets the flag and does not clear it; once it is set, refresh hides the button, so
        // the card offers no way back.
        settings_.update([](UserSettings& settings) { settings.includeAppContainers = true; });
    });
    buttons_.setSpacing(8);
    buttons_.addWidget(&includeContainers_, 0, Qt::AlignVCenter);
    buttons_.addStretch(1);

    content().addWidget(&heading_);
    content().addWidget(&fullDiskAccess_);
    content().addWidget(&explanation_);
    content().addLayout(&buttons_);
    content().addWidget(&grantedFolders_);

    connect(&permissions_, &PermissionsController::stateChanged, this, &AccessCard::refresh);
    connect(&settings_, &SettingsStore::settingsChanged, this, &AccessCard::refresh);
    // The signals report later changes, so the first values are filled in here.
    refresh();
}

void AccessCard::refresh() {
    const auto& state = permissions_.state();
    switch (state.fullDiskAccess) {
    case PermissionStatus::granted:
        fullDiskAccess_.setValue(localized("Granted"), Theme::safetyColor(SafetyLevel::safe));
        break;
    case PermissionStatus::denied:
        fullDiskAccess_.setValue(localized("Not granted"), Theme::secondaryLabel());
        break;
    // Neither state gives a yes or no to report, so they share one wording.
    case PermissionStatus::notDetermined:
    case PermissionStatus::notApplicable:
        fullDiskAccess_.setValue(localized("Unknown"), Theme::secondaryLabel());
        break;
    }
    includeContainers_.setVisible(!settings_.settings().includeAppContainers);
    // The row is for sandboxed runs; its count is set even while it is hidden, so it is right as
    // soon as it appears.
    grantedFolders_.setVisible(state.isSandboxed);
    // The default locale formats the count, so 1234 reads "1,234" in US English.
    grantedFolders_.setValue(QLocale().toString(static_cast<qlonglong>(state.bookmarkedFolders.size())));
}

} // namespace sorvik
