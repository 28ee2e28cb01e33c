#include "Sorvik/App/AppCommands.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/SupportCopy.hpp"

#include <QApplication>
#include <QMenu>

namespace sorvik {

AppCommands::AppCommands(AppModel& model, OpenWindow openWindow, QMenuBar& menuBar)
    : model_(model), openWindow_(std::move(openWindow)) {
    buildApplicationMenu(menuBar);
    buildFileMenu(menuBar);
    buildGoMenu(menuBar);
    buildHelpMenu(menuBar);
    connect(&model_.scan(), &ScanController::phaseChanged, this, &AppCommands::updateScanCommands);
    updateScanCommands();
}

void AppCommands::cancelScan(AppModel& model) {
    if (const auto& run = model.scan().currentRun())
        run->cancel();
}

void AppCommands::buildApplicationMenu(QMenuBar& menuBar) {
    auto& menu = *menuBar.addMenu(localized("Sorvik"));
    menu.setObjectName("menu.application");
    addAction(menu, "command.about", localized("About Sorvik"), [this] { openWindow_("about"); });
    addLinkAction(menu, "command.checkForUpdates", localized("Check for Updates…"),
                  LinkController::Destination::releaseNotes);
    menu.addSeparator();
    addAction(
        menu, "command.settings", localized("Settings…"), [this] { openWindow_("settings"); },
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
    menu.addSeparator();
    addAction(
        menu, "command.quit", localized("Quit Sorvik"), [] { QApplication::quit(); },
        QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void AppCommands::buildFileMenu(QMenuBar& menuBar) {
    auto& menu = *menuBar.addMenu(localized("File"));
    menu.setObjectName("menu.file");
    scanHome_ = addAction(
        menu, "command.scanHome", localized("Scan Home Folder"),
        [this] { model_.startScan(ScanScopeKind::home); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    scanFolder_ = addAction(
        menu, "command.scanFolder", localized("Scan Folder or Volume…"),
        [this] { model_.chooseFolderAndScan(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    cancelScan_ = addAction(
        menu, "command.cancelScan", localized("Cancel Scan"), [this] { cancelScan(model_); },
        QKeySequence(Qt::CTRL | Qt::Key_Period));
}

void AppCommands::buildGoMenu(QMenuBar& menuBar) {
    auto& menu = *menuBar.addMenu(localized("Go"));
    menu.setObjectName("menu.go");
    for (std::size_t position = 0; position < allAppSections.size(); ++position) {
        const auto section = allAppSections[position];
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(position));
        addAction(
            menu, "command.go." + QString::fromUtf8(rawValue(section)), title(section),
            [this, section] { model_.setSection(section); }, QKeySequence(Qt::CTRL | digit));
    }
}

void AppCommands::buildHelpMenu(QMenuBar& menuBar) {
    using Destination = LinkController::Destination;
    auto& menu = *menuBar.addMenu(localized("Help"));
    menu.setObjectName("menu.help");
    addLinkAction(menu, "command.privacyPolicy", localized("Privacy Policy"), Destination::privacy);
    addLinkAction(menu, "command.releaseNotes", localized("Release Notes"), Destination::releaseNotes);
    addLinkAction(menu, "command.contact", localized("Contact & Help"), Destination::contact);
    if (model_.links().isAvailable(Destination::support)) {
        menu.addSeparator();
        addLinkAction(menu, "command.support", QString::fromStdString(SupportCopy::title()),
                      Destination::support);
    }
    // A build without links has nothing to offer here; an empty menu would only look broken.
    menu.menuAction()->setVisible(!menu.isEmpty());
}

QAction* AppCommands::addAction(QMenu& menu, const QString& objectName, const QString& title,
                                std::function<void()> action, const QKeySequence& shortcut) {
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

void AppCommands::updateScanCommands() {
    const bool scanning = model_.scan().phase().isScanning();
    scanHome_->setEnabled(!scanning);
    scanFolder_->setEnabled(!scanning);
    cancelScan_->setEnabled(scanning);
}

} // namespace sorvik
