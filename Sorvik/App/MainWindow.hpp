// The main window ("main"): the root view under the menu bar and, once onboarding is completed, the
// toolbar with the shown section's own controls, the scan control and the inspector toggle; titled
// with the section shown and the application's name.
#pragma once

#include "Sorvik/App/AppCommands.hpp"
#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/App/RootView.hpp"
#include "Sorvik/App/SavedWindowGeometry.hpp"
#include "Sorvik/App/ScanToolbarButtons.hpp"
#include "Sorvik/Explorer/CategoryFilterMenu.hpp"
#include "Sorvik/Explorer/ExplorerModePicker.hpp"
#include "Sorvik/Review/SuggestionsSortMenu.hpp"

#include <QMainWindow>
#include <QToolBar>

namespace sorvik {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1280, 820};
    // Room left on the screen for the window's title bar and borders, which the window system adds.
    static constexpr QSize frameAllowance{16, 48};

    // The size of the first launch: the default size, shrunk to fit the screen's available area
    // with its frame; never below the window's minimum.
    static QSize firstSize(QSize minimum, QRect available);

    MainWindow(AppModel& model, AppCommands::OpenWindow openWindow, QWidget* parent = nullptr);

    RootView& root() { return root_; }
    QToolBar& toolbar() { return toolbar_; }
    ScanToolbarButtons& scanButton() { return scanButton_; }
    QAction& inspectorToggle() { return *inspectorToggle_; }
    ExplorerModePicker& modePicker() { return modePicker_; }
    CategoryFilterMenu& filterMenu() { return filterMenu_; }
    SuggestionsSortMenu& sortMenu() { return sortMenu_; }
    // The toolbar items that hold the section controls; shown only with their section.
    QAction& modePickerItem() { return *modePickerItem_; }
    QAction& filterMenuItem() { return *filterMenuItem_; }
    QAction& sortMenuItem() { return *sortMenuItem_; }

protected:
    // Redraws the inspector toggle's symbol in the new palette's text colour.
    void changeEvent(QEvent* event) override;
    // Esc reaches the window only when nothing focused took it for itself (the map's go-up, a
    // field, a menu): then it cancels the scan whose progress is on show.
    void keyPressEvent(QKeyEvent* event) override;
    // The size and position are remembered for the next launch.
    void closeEvent(QCloseEvent* event) override;

private:
    // The remembered frame, or the first size centred on the screen under the pointer.
    void placeOnScreen();
    void saveFrame();
    void refreshInspectorSymbol();
    bool showsScanProgress() const;
    void showTitle();
    void buildToolbar();
    void refreshToolbar();

    AppModel& model_;
    SavedWindowGeometry savedGeometry_;
    RootView root_;
    AppCommands commands_;
    QToolBar toolbar_;
    QWidget leadingSpace_;
    ExplorerModePicker modePicker_;
    QWidget trailingSpace_;
    CategoryFilterMenu filterMenu_;
    SuggestionsSortMenu sortMenu_;
    ScanToolbarButtons scanButton_;
    QAction* modePickerItem_ = nullptr;
    QAction* filterMenuItem_ = nullptr;
    QAction* sortMenuItem_ = nullptr;
    QAction* inspectorToggle_ = nullptr;
};

} // namespace sorvik
