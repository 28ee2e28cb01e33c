// The menu bar of the main window: the application menu, the scan commands of the File menu, the Go
// menu of the sections and the Help menu's links, only those the build has. It holds nothing but the
// model; each command is enabled from the model's state and follows every change of the scan phase.
#pragma once

#include "Sorvik/App/AppModel.hpp"

#include <QAction>
#include <QMenuBar>
#include <QObject>
#include <functional>

namespace sorvik {

class AppCommands final : public QObject {
    Q_OBJECT

public:
    // Opens the window of an identifier ("about", "settings").
    using OpenWindow = std::function<void(const QString& identifier)>;

    // Fills `menuBar`, which must outlive the commands; the actions belong to it and carry object names
    // ("command.scanHome", …).
    AppCommands(AppModel& model, OpenWindow openWindow, QMenuBar& menuBar);

    // Stops the running scan's engine; nothing when the controller holds no run.
    static void cancelScan(AppModel& model);

private:
    void buildApplicationMenu(QMenuBar& menuBar);
    void buildFileMenu(QMenuBar& menuBar);
    void buildGoMenu(QMenuBar& menuBar);
    void buildHelpMenu(QMenuBar& menuBar);
    QAction* addAction(QMenu& menu, const QString& objectName, const QString& title,
                       std::function<void()> action, const QKeySequence& shortcut = {});
    // Adds the link's command only when the build has the link: a command that could never act
    // is left out rather than shown disabled.
    void addLinkAction(QMenu& menu, const QString& objectName, const QString& title,
                       LinkController::Destination destination);
    void updateScanCommands();

    AppModel& model_;
    OpenWindow openWindow_;
    QAction* scanHome_ = nullptr;
    QAction* scanFolder_ = nullptr;
    QAction* cancelScan_ = nullptr;
};

} // namespace sorvik
