#include "Sorvik/App/MainWindow.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Scan/ScanProgressPanel.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace sorvik {

MainWindow::MainWindow(AppModel& model, AppCommands::OpenWindow openWindow, QWidget* parent)
    : QMainWindow(parent), model_(model), savedGeometry_(SavedWindowGeometry::defaultPath()), root_(model),
      commands_(model, std::move(openWindow), *menuBar()), modePicker_(model.explorer()),
      filterMenu_(model.explorer()), sortMenu_(model.suggestions()), scanButton_(model) {
    setObjectName("main");
    setAccessibleName("Sorvik");
    menuBar()->setObjectName("menuBar");
    menuBar()->setAccessibleName(localized("Menu bar"));
    setCentralWidget(&root_);
    buildToolbar();
    connect(&root_, &RootView::contentChanged, this, &MainWindow::refreshToolbar);
    connect(&model_, &AppModel::sectionChanged, this, &MainWindow::refreshToolbar);
    refreshToolbar();
    connect(&root_, &RootView::contentChanged, this, &MainWindow::showTitle);
    connect(&model_, &AppModel::sectionChanged, this, &MainWindow::showTitle);
    showTitle();
    // The root view's minimum, larger than the window's own 900 by 600, bounds the window through
    // its layout.
    placeOnScreen();
    // Quitting from the menu closes no window.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::saveFrame);
}

QSize MainWindow::firstSize(QSize minimum, QRect available) {
    return defaultSize.boundedTo(available.size() - frameAllowance).expandedTo(minimum);
}

void MainWindow::placeOnScreen() {
    if (const auto saved = savedGeometry_.load(); saved && restoreGeometry(*saved))
        return;
    const auto* screen = QGuiApplication::screenAt(QCursor::pos());
    const auto available = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    const auto size = firstSize(minimumSizeHint(), available);
    resize(size);
    // Centred; a window larger than the screen keeps its title bar on it.
    const auto frame =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size + frameAllowance, available);
    move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveFrame();
    QMainWindow::closeEvent(event);
}

void MainWindow::saveFrame() {
    // A window that was never shown has no frame of the user's.
    if (isVisible())
        savedGeometry_.save(saveGeometry());
}

void MainWindow::buildToolbar() {
    toolbar_.setObjectName("toolbar");
    toolbar_.setAccessibleName(localized("Toolbar"));
    toolbar_.setMovable(false);
    toolbar_.setFloatable(false);
    toolbar_.toggleViewAction()->setEnabled(false);
    toolbar_.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The mode picker sits in the middle between two stretches; the other controls follow at the end.
    for (auto* space : {&leadingSpace_, &trailingSpace_})
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_.addWidget(&leadingSpace_);
    modePickerItem_ = toolbar_.addWidget(&modePicker_);
    toolbar_.addWidget(&trailingSpace_);
    filterMenuItem_ = toolbar_.addWidget(&filterMenu_);
    sortMenuItem_ = toolbar_.addWidget(&sortMenu_);
    toolbar_.addWidget(&scanButton_);
    inspectorToggle_ = toolbar_.addAction(localized("Inspector"));
    inspectorToggle_->setObjectName("toolbarInspectorButton");
    inspectorToggle_->setToolTip(localized("Show or hide the inspector"));
    connect(inspectorToggle_, &QAction::triggered, this,
            [this] { model_.setShowInspector(!model_.showInspector()); });
    // The toolbar makes its own buttons unreachable by Tab; this one is a control like the others.
    auto* toggle = toolbar_.widgetForAction(inspectorToggle_);
    toggle->setObjectName("toolbarInspectorButton");
    toggle->setFocusPolicy(Qt::TabFocus);
    refreshInspectorSymbol();
    addToolBar(Qt::TopToolBarArea, &toolbar_);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshInspectorSymbol();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && showsScanProgress()) {
        AppCommands::cancelScan(model_);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::showsScanProgress() const {
    if (!model_.scan().phase().isScanning())
        return false;
    const auto panels = findChildren<ScanProgressPanel*>();
    return std::ranges::any_of(panels, [](const ScanProgressPanel* panel) { return panel->isVisible(); });
}

void MainWindow::refreshInspectorSymbol() {
    // The window's palette: the toolbar takes the new one only after this window has seen it.
    inspectorToggle_->setIcon(SystemSymbol::tintedIcon("sidebar.trailing", toolbar_.iconSize().width(), *this,
                                                       QPalette::ButtonText));
}

void MainWindow::refreshToolbar() {
    // The toolbar belongs to the split view; onboarding has none.
    toolbar_.setVisible(!root_.showsOnboarding());
    const auto section = model_.section();
    modePickerItem_->setVisible(section == AppSection::explorer);
    filterMenuItem_->setVisible(section == AppSection::explorer);
    sortMenuItem_->setVisible(section == AppSection::suggestions);
    inspectorToggle_->setVisible(supportsInspector(section));
}

void MainWindow::showTitle() {
    // Taskbars and window switchers show only the title, so it names the application too.
    // Onboarding shows no section.
    setWindowTitle(root_.showsOnboarding()
                       ? localized("Sorvik")
                       : localized("%@ — Sorvik", {title(model_.section()).toStdString()}));
}

} // namespace sorvik
