// The diagnostics card on what Sorvik may read: the switch that lets scans enter other apps' data,
// and inside the sandbox the number of folders the user granted. This system has no permission over
// the whole disk, so the card names none. Follows the permission state and the settings as they change.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/LabeledValue.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"

#include <QHBoxLayout>
#include <QPushButton>

namespace sorvik {

class AccessCard : public Card {
    Q_OBJECT

public:
    AccessCard(const PermissionsController& permissions, SettingsStore& settings, QWidget* parent = nullptr);

    // Shown while the setting is off.
    QPushButton& includeContainers() { return includeContainers_; }
    // Shown only inside the sandbox.
    LabeledValue& grantedFolders() { return grantedFolders_; }

private:
    void refresh();

    const PermissionsController& permissions_;
    SettingsStore& settings_;
    SymbolLabel heading_;
    QHBoxLayout buttons_;
    QPushButton includeContainers_;
    LabeledValue grantedFolders_;
};

} // namespace sorvik
