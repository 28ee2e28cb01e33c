/*
 * Builds the main window around one shared model and keeps its toolbar and title in step with it.
 * The constructor places the root view, the menu commands and the toolbar, connects the signals of
 * the model and the root view to two refresh methods, and calls both once by hand, because a
 * connection reports just the later changes. Both methods read the current state afresh, so they
 * can run in any order and repeatedly.
 */
#include "Sorvik/Shell/MainWindow.hpp"

#include "Sorvik/Shell/SystemSymbol.hpp"
#include "SorvikCore/L10n.hpp"

#include <QMenuBar>

namespace sorvik {

namespace {

QString localized(std::string_view english) {
    return QString::fromStdString(L10n::string(english, english));
}

} // namespace

// `menuBar()` can be used in the initialiser list because the QMainWindow base is complete by then
// and creates the bar on first use.
MainWindow::MainWindow(AppModel& model, AppCommands::OpenWindow openWindow, QWidget* parent)
    : QMainWindow(parent), model_(model), root_(model), commands_(model, std::move(openWindow), *menuBar()),
      scanButton_(model) {
    setObjectName("main");
    setAccessibleName("Sorvik");
    // The root view's minimum, larger than the window's own 900 by 600, bounds the window through
    // its layout.
    resize(defaultSize);
    menuBar()->setObjectName("menuBar");
    menuBar()->setAccessibleName(localized("Menu bar"));
    setCentralWidget(&root_);

    toolbar_.setObjectName("toolbar");
    toolbar_.setAccessibleName(localized("Toolbar"));
    toolbar_.setMovable(false);
    toolbar_.setFloatable(false);
    // Disabled so that the user cannot hide the toolbar from a context menu; its visibility is
    // left to refreshToolbar().
    toolbar_.toggleViewAction()->setEnabled(false);
    toolbar_.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_.addWidget(&scanButton_);
    inspectorToggle_ = toolbar_.addAction(SystemSymbol::icon("sidebar.trailing"), localized("Inspector"));
    inspectorToggle_->setObjectName("toolbarInspectorButton");
    inspectorToggle_->setToolTip(localized("Show or hide the inspector"));
    connect(inspectorToggle_, &QAction::triggered, this,
            [this] { model_.setShowInspector(!model_.showInspector()); });
    addToolBar(Qt::TopToolBarArea, &toolbar_);
    connect(&root_, &RootView::contentChanged, this, &MainWindow::refreshToolbar);
    connect(&model_, &AppModel::sectionChanged, this, &MainWindow::refreshToolbar);
    refreshToolbar();
    connect(&model_, &AppModel::sectionChanged, this, &MainWindow::showTitle);
    showTitle();
}

void MainWindow::refreshToolbar() {
    // The toolbar belongs to the split view; onboarding has none.
    toolbar_.setVisible(!root_.showsOnboarding());
    inspectorToggle_->setVisible(supportsInspector(model_.section()));
}

void MainWindow::showTitle() {
    setWindowTitle(title(model_.section()));
}

} // namespace sorvik
