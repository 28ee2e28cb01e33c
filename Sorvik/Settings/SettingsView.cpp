/*
 * Assembles the panes into tabs and keeps the tab icons in the palette's text colour. The panes
 * are members that receive the shared services in the constructor; afterwards the view itself
 * reacts only to palette changes, for which it renders the icons again.
 */
#include "Sorvik/Settings/SettingsView.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QEvent>

namespace sorvik {

SettingsView::SettingsView(SettingsStore& settings, LinkController& links, PermissionsController& permissions,
                           BannerCenter& banners, const AppEnvironment& environment,
                           std::unique_ptr<QWidget> knowledgePane, QWidget* parent)
    : QTabWidget(parent), general_(settings), scanning_(settings, permissions),
      knowledge_(std::move(knowledgePane)), privacy_(settings, links, banners, SavedScanData(environment)),
      support_(links, environment.configuration) {
    setObjectName("settings");
    setWindowTitle(localized("Settings"));
    setDocumentMode(true);
    // The links do not change while the application runs, so neither does the fifth tab's label.
    const bool supports = links.isAvailable(LinkController::Destination::support);
    // Must keep the order and number of the addTab calls below, since refreshIcons pairs symbols
    // with tabs by index and does not check the bounds.
    symbols_ = {"gearshape", "externaldrive", "books.vertical", "hand.raised", supports ? "heart" : "link"};
    addTab(&general_, localized("General"));
    addTab(&scanning_, localized("Scanning"));
    // The tab widget becomes the pane's parent, but knowledge_ still owns it and destroys it
    // before the base class goes.
    addTab(knowledge_.get(), localized("Knowledge"));
    addTab(&privacy_, localized("Privacy"));
    addTab(&support_, supports ? localized("Support") : localized("Links"));
    setFixedSize(fixedSize);
    // Runs after the tabs are added, because it loops over count().
    refreshIcons();
}

void SettingsView::changeEvent(QEvent* event) {
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

void SettingsView::refreshIcons() {
    const int size = iconSize().width();
    for (int index = 0; index < count(); ++index)
        setTabIcon(index, SystemSymbol::tintedIcon(symbols_[static_cast<std::size_t>(index)], size, *this,
                                                   QPalette::WindowText));
}

} // namespace sorvik
