// The main window ("main"): the root view under the menu bar and, once onboarding is completed, the
// toolbar with the scan control and the inspector toggle; titled with the section shown.
#pragma once

#include "Sorvik/Shell/AppCommands.hpp"
#include "Sorvik/Shell/AppModel.hpp"
#include "Sorvik/Shell/RootView.hpp"
#include "Sorvik/Shell/ScanToolbarButtons.hpp"

#include <QMainWindow>
#include <QToolBar>

namespace sorvik {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1280, 820};

    MainWindow(AppModel& model, AppCommands::OpenWindow openWindow, QWidget* parent = nullptr);

    RootView& root() { return root_; }
    QToolBar& toolbar() { return toolbar_; }
    ScanToolbarButtons& scanButton() { return scanButton_; }
    QAction& inspectorToggle() { return *inspectorToggle_; }

private:
    void showTitle();
    void refreshToolbar();

    AppModel& model_;
    RootView root_;
    AppCommands commands_;
    QToolBar toolbar_;
    ScanToolbarButtons scanButton_;
    QAction* inspectorToggle_ = nullptr;
};

} // namespace sorvik
