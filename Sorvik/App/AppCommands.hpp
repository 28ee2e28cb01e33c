// The menu bar of the main window, in the shape a Linux desktop gives it: File (the scans, the
// rescan of a chosen folder, Cancel Scan, Quit), Edit (Preferences), View (the inspector, map or
// list), Go (the explorer's enclosing folder, the sections) and Help (the links the build has, then About).
// It holds nothing but the model; each command is enabled from the model's state and follows every change of
// it.
#pragma once

#include "Sorvik/App/AppModel.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QObject>
#include <functional>

namespace sorvik {

class AppCommands final : public QObject {
    Q_OBJECT

public:
    // Opens the window of an identifier ("about", "settings").
    using OpenWindow = std::function<void(const QString& identifier)>;

    // Fills `menuBar`, which must outlive the commands; the menus and actions belong to it and carry
    // object names ("menu.file", "command.scanHome", …).
    AppCommands(AppModel& model, OpenWindow openWindow, QMenuBar& menuBar);

    // Stops the running scan's engine; nothing when the controller holds no run.
    static void cancelScan(AppModel& model);

private:
    QMenu& addMenu(QMenuBar& menuBar, const QString& objectName, const QString& title);
    void buildFileMenu(QMenuBar& menuBar);
    void buildEditMenu(QMenuBar& menuBar);
    void buildViewMenu(QMenuBar& menuBar);
    void buildGoMenu(QMenuBar& menuBar);
    void buildHelpMenu(QMenuBar& menuBar);
    QAction* addAction(QMenu& menu, const QString& objectName, const QString& title,
                       std::function<void()> action, const QKeySequence& shortcut = {});
    // Adds the link's command only when the build has the link: a command that could never act
    // is left out rather than shown disabled.
    void addLinkAction(QMenu& menu, const QString& objectName, const QString& title,
                       LinkController::Destination destination);
    // The first-launch page shows no scan: a scan command leaves it, as the page's own buttons do.
    void leaveFirstLaunch();
    void updateScanCommands();
    void updateViewCommands();
    void updateGoCommands();

    AppModel& model_;
    OpenWindow openWindow_;
    QAction* scanHome_ = nullptr;
    QAction* scanFolder_ = nullptr;
    QAction* rescan_ = nullptr;
    QAction* cancelScan_ = nullptr;
    QAction* inspector_ = nullptr;
    QAction* enclosingFolder_ = nullptr;
    QActionGroup modes_{this};
};

} // namespace sorvik
