/*
 * Keeps the count of bookmarked folders and the card's own visibility in step with the permission
 * state. The constructor connects to the controller and then refreshes once by hand, since the
 * signal reports only later changes.
 */
#include "Sorvik/Components/AccessCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

AccessCard::AccessCard(const PermissionsController& permissions, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 10, parent), permissions_(permissions),
      heading_(localized("Access"), "hand.raised", TextStyle::headline),
      grantedFolders_(localized("Folders you granted")) {
    setObjectName("diagnosticsAccess");
    setAccessibleName(heading_.text());
    grantedFolders_.setObjectName("diagnosticsGrantedFolders");
    content().addWidget(&heading_);
    content().addWidget(&grantedFolders_);
    connect(&permissions_, &PermissionsController::stateChanged, this, &AccessCard::refresh);
    refresh();
}

void AccessCard::refresh() {
    const auto& state = permissions_.state();
    // Updated even while the card is hidden, so the figure is current once it shows.
    grantedFolders_.setValue(DisplayFormat::count(static_cast<std::int64_t>(state.bookmarkedFolders.size())));
    // Showing a card that has no parent yet would open it as a window of its own.
    if (!state.isSandboxed)
        hide();
    else if (parentWidget())
        show();
}

} // namespace sorvik
