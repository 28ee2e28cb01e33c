#include "Sorvik/Components/AccessCard.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QLocale>

namespace sorvik {

AccessCard::AccessCard(const PermissionsController& permissions, SettingsStore& settings, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 10, parent), permissions_(permissions), settings_(settings),
      heading_(localized("Access"), "hand.raised", TextStyle::headline),
      grantedFolders_(localized("Folders you granted")) {
    setObjectName("diagnosticsAccess");
    setAccessibleName(heading_.text());
    grantedFolders_.setObjectName("diagnosticsGrantedFolders");
    includeContainers_.setObjectName("includeAppContainersButton");
    includeContainers_.setText(localized("Include Other Apps' Data in Scans"));
    includeContainers_.setToolTip(localized("The system may ask for permission the next time you scan."));
    connect(&includeContainers_, &QPushButton::clicked, this, [this] {
        settings_.update([](UserSettings& settings) { settings.includeAppContainers = true; });
    });
    buttons_.setSpacing(8);
    buttons_.addWidget(&includeContainers_, 0, Qt::AlignVCenter);
    buttons_.addStretch(1);

    content().addWidget(&heading_);
    content().addLayout(&buttons_);
    content().addWidget(&grantedFolders_);

    connect(&permissions_, &PermissionsController::stateChanged, this, &AccessCard::refresh);
    connect(&settings_, &SettingsStore::settingsChanged, this, &AccessCard::refresh);
    refresh();
}

void AccessCard::refresh() {
    const auto& state = permissions_.state();
    includeContainers_.setVisible(!settings_.settings().includeAppContainers);
    grantedFolders_.setVisible(state.isSandboxed);
    grantedFolders_.setValue(QLocale().toString(static_cast<qlonglong>(state.bookmarkedFolders.size())));
}

} // namespace sorvik
