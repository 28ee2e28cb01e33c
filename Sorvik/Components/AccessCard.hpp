// The card on what Sorvik may read: inside the sandbox, the number of folders the user granted.
// This system has no permission over the whole disk and no other apps' containers to let scans
// into, so outside the sandbox the card has nothing to show and stays hidden. Follows the
// permission state as it changes.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/LabeledValue.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Services/PermissionsController.hpp"

namespace sorvik {

class AccessCard : public Card {
    Q_OBJECT

public:
    explicit AccessCard(const PermissionsController& permissions, QWidget* parent = nullptr);

    LabeledValue& grantedFolders() { return grantedFolders_; }

private:
    void refresh();

    const PermissionsController& permissions_;
    SymbolLabel heading_;
    LabeledValue grantedFolders_;
};

} // namespace sorvik
