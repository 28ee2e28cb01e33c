/*
 * Builds the menus once and then keeps their actions in step with the model. Triggering an action
 * calls the model, or the window opener for the settings and About windows; the model's signals
 * then run one of three update methods, for scan, view and navigation commands. These methods set
 * the enabled, checked and visible state from the model alone, so a command triggered here and a
 * change made elsewhere lead to the same menus. Building has to come before updating, since the
 * updates use the action pointers that the build methods store.
 */
#include "Sorvik/App/AppCommands.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/SupportCopy.hpp"

#include <QApplication>
#include <QMenu>

namespace sorvik {

AppCommands::AppCommands(AppModel& model, OpenWindow openWindow, QMenuBar& menuBar)
    : model_(model), openWindow_(std::move(openWindow)) {
    buildFileMenu(menuBar);
    buildEditMenu(menuBar);
    buildViewMenu(menuBar);
    buildGoMenu(menuBar);
    buildHelpMenu(menuBar);
    // Connected only after the menus are built: until then the action pointers are null and an
    // update would dereference them.
    connect(&model_.scan(), &ScanController::phaseChanged, this, &AppCommands::updateScanCommands);
    connect(&model_.scan(), &ScanController::sessionChanged, this, &AppCommands::updateScanCommands);
    connect(&model_, &AppModel::selectedScopeKindChanged, this, &AppCommands::updateScanCommands);
    connect(&model_, &AppModel::sectionChanged, this, &AppCommands::updateViewCommands);
    connect(&model_, &AppModel::showInspectorChanged, this, &AppCommands::updateViewCommands);
    connect(&model_.explorer(), &ExplorerController::modeChanged, this, &AppCommands::updateViewCommands);
    connect(&model_, &AppModel::sectionChanged, this, &AppCommands::updateGoCommands);
    connect(&model_.explorer(), &ExplorerController::snapshotChanged, this, &AppCommands::updateGoCommands);
    // Signals report changes only, so the first state has to be set by hand.
    updateScanCommands();
    updateViewCommands();
    updateGoCommands();
}

// Works without an instance, so code that has only the model can cancel too. It just asks the run
// to stop; the menu changes when the controller reports its new phase.
void AppCommands::cancelScan(AppModel& model) {
    if (const auto& run = model.scan().currentRun())
        run->cancel();
}

void AppCommands::leaveFirstLaunch() {
    // The check avoids a needless settings update on every scan after the first.
    if (!model_.settings().settings().hasCompletedOnboarding)
        model_.settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
}

QMenu& AppCommands::addMenu(QMenuBar& menuBar, const QString& objectName, const QString& title) {
    // The menu bar creates and owns the menu, so the returned reference is valid as long as the
    // bar keeps it.
    auto& menu = *menuBar.addMenu(title);
    menu.setObjectName(objectName);
    return menu;
}

void AppCommands::buildFileMenu(QMenuBar& menuBar) {
    auto& menu = addMenu(menuBar, "menu.file", localized("&File"));
    scanHome_ = addAction(
        menu, "command.scanHome", localized("Scan Home Folder"),
        [this] {
            leaveFirstLaunch();
            model_.startScan(ScanScopeKind::home);
        },
        QKeySequence(Qt::CTRL | Qt::Key_R));
    scanFolder_ = addAction(
        menu, "command.scanFolder", localized("Scan Folder or Volume…"),
        [this] {
            leaveFirstLaunch();
            model_.chooseFolderAndScan();
        },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // Starts without a title because updateScanCommands writes one with the folder's name, and
    // hides the action while there is no chosen folder.
    rescan_ = addAction(menu, "command.rescan", {}, [this] {
        leaveFirstLaunch();
        model_.rescanChosenScope();
    });
    // Esc cancels too while the progress is on show (the main window's own key handling): as a
    // shortcut it would take Esc from the map, the search field and the sheets.
    cancelScan_ = addAction(
        menu, "command.cancelScan", localized("Cancel Scan"), [this] { cancelScan(model_); },
        QKeySequence(Qt::CTRL | Qt::Key_Period));
    menu.addSeparator();
    addAction(
        menu, "command.quit", localized("Quit"), [] { QApplication::quit(); },
        QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void AppCommands::buildEditMenu(QMenuBar& menuBar) {
    auto& menu = addMenu(menuBar, "menu.edit", localized("&Edit"));
    addAction(
        menu, "command.settings", localized("Preferences…"), [this] { openWindow_("settings"); },
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
}

void AppCommands::buildViewMenu(QMenuBar& menuBar) {
    auto& menu = addMenu(menuBar, "menu.view", localized("&View"));
    // Toggles the model's value, not the action's check mark; updateViewCommands then sets the
    // mark from the model.
    inspector_ = addAction(menu, "command.inspector", localized("Inspector"),
                           [this] { model_.setShowInspector(!model_.showInspector()); });
    inspector_->setCheckable(true);
    menu.addSeparator();
    for (const auto mode : allExplorerModes) {
        auto* item = addAction(menu, "command.mode." + QString::fromUtf8(rawValue(mode)), title(mode),
                               [this, mode] { model_.explorer().setMode(mode); });
        item->setCheckable(true);
        // Stores the mode as a number so that updateViewCommands can find the action to check
        // without a second table.
        item->setData(static_cast<int>(mode));
        // The group is exclusive by default, so checking one mode unchecks the other.
        modes_.addAction(item);
    }
}

void AppCommands::buildGoMenu(QMenuBar& menuBar) {
    auto& menu = addMenu(menuBar, "menu.go", localized("&Go"));
    // Alt+Up, as file managers go up; Ctrl+Up belongs to the explorer's up button.
    enclosingFolder_ = addAction(
        menu, "command.enclosingFolder", localized("Enclosing Folder"),
        [this] {
            // Tree, size mode and revision are read when the command runs, not when the menu is
            // built, so going up uses the current results.
            model_.explorer().goUp(model_.scan().tree(), model_.settings().settings().sizeMode,
                                   model_.scan().treeRevision());
        },
        QKeySequence(Qt::ALT | Qt::Key_Up));
    menu.addSeparator();
    for (std::size_t position = 0; position < allAppSections.size(); ++position) {
        const auto section = allAppSections[position];
        // Position 0 gives Ctrl+1, position 1 gives Ctrl+2, and so on. This relies on the digit
        // keys having consecutive codes and holds for at most nine sections, as the code after
        // Key_9 is no digit.
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(position));
        addAction(
            menu, "command.go." + QString::fromUtf8(rawValue(section)), title(section),
            [this, section] { model_.setSection(section); }, QKeySequence(Qt::CTRL | digit));
    }
}

void AppCommands::buildHelpMenu(QMenuBar& menuBar) {
    using Destination = LinkController::Destination;
    auto& menu = addMenu(menuBar, "menu.help", localized("&Help"));
    addLinkAction(menu, "command.privacyPolicy", localized("Privacy Policy"), Destination::privacy);
    addLinkAction(menu, "command.releaseNotes", localized("Release Notes"), Destination::releaseNotes);
    // Opens the same destination as Release Notes, so the two commands are present or absent
    // together.
    addLinkAction(menu, "command.checkForUpdates", localized("Check for Updates…"),
                  Destination::releaseNotes);
    addLinkAction(menu, "command.contact", localized("Contact & Help"), Destination::contact);
    // Checked here as well as in addLinkAction, so that the separator is not added without the
    // command it introduces.
    if (model_.links().isAvailable(Destination::support)) {
        menu.addSeparator();
        addLinkAction(menu, "command.support", QString::fromStdString(SupportCopy::title()),
                      Destination::support);
    }
    // In a build without links About is the only entry, and a separator would have nothing above
    // it.
    if (!menu.isEmpty())
        menu.addSeparator();
    addAction(menu, "command.about", localized("About Sorvik"), [this] { openWindow_("about"); });
}

QAction* AppCommands::addAction(QMenu& menu, const QString& objectName, const QString& title,
                                std::function<void()> action, const QKeySequence& shortcut) {
    // The menu owns the action, which may therefore outlive this object. Making this object the
    // context of the connection below ends the callback with it, so the captured pointer is not
    // used afterwards. An empty shortcut leaves the action without a key.
    auto* item = menu.addAction(title);
    item->setObjectName(objectName);
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

void AppCommands::addLinkAction(QMenu& menu, const QString& objectName, const QString& title,
                                LinkController::Destination destination) {
    if (model_.links().isAvailable(destination))
        addAction(menu, objectName, title, [this, destination] { model_.links().open(destination); });
}

// Starting and cancelling exclude each other: while a scan runs only Cancel Scan is enabled,
// otherwise only the commands that start one.
void AppCommands::updateScanCommands() {
    const bool scanning = model_.scan().phase().isScanning();
    scanHome_->setEnabled(!scanning);
    scanFolder_->setEnabled(!scanning);
    cancelScan_->setEnabled(scanning);
    // Only a chosen folder or volume has no scan command of its own to run it again.
    const auto chosen = model_.chosenScopeToRescan();
    // Hidden without a chosen folder, but merely disabled during a scan: scanning a chosen folder
    // "Photos" keeps its rescan entry in place, greyed out.
    rescan_->setVisible(chosen.has_value());
    rescan_->setEnabled(chosen && !scanning);
    rescan_->setText(chosen ? localized("Rescan “%@”", {chosen->displayName}) : QString());
}

void AppCommands::updateViewCommands() {
    const auto section = model_.section();
    inspector_->setEnabled(supportsInspector(section));
    inspector_->setChecked(model_.showInspector());
    for (auto* item : modes_.actions()) {
        // The modes act on the explorer, so they are disabled in other sections, while the check
        // mark keeps showing the current mode.
        item->setEnabled(section == AppSection::explorer);
        item->setChecked(item->data().toInt() == static_cast<int>(model_.explorer().mode()));
    }
}

void AppCommands::updateGoCommands() {
    const auto& snapshot = model_.explorer().snapshot();
    // Going up needs a folder above the one in focus: without a snapshot, or at the root, which
    // has no parent, the command is disabled.
    enclosingFolder_->setEnabled(model_.section() == AppSection::explorer && snapshot &&
                                 snapshot->focus.parentID.has_value());
}

} // namespace sorvik
