/*
 * Shows one checkable segment per mode and keeps the pressed one equal to the controller's mode. A
 * click goes through group_ to setMode(), and modeChanged leads back to refresh(), so a change
 * made elsewhere shows here too. A mode's numeric value serves as its index in segments_, its
 * button ID and its index in allExplorerModes, so that array must list the modes by value from 0.
 */
#include "Sorvik/Explorer/ExplorerModePicker.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"

#include <QEvent>

namespace sorvik {

namespace {

std::string_view symbolName(ExplorerMode mode) {
    return mode == ExplorerMode::map ? "square.grid.3x3.square" : "list.bullet";
}

} // namespace

ExplorerModePicker::ExplorerModePicker(ExplorerController& explorer, QWidget* parent)
    : QWidget(parent), explorer_(explorer) {
    setObjectName("explorerModePicker");
    setAccessibleName(DisplayFormat::text("View"));
    setToolTip(DisplayFormat::text("Switch between the storage map and the list"));
    row_.setContentsMargins(0, 0, 0, 0);
    row_.setSpacing(0);
    // Checking one segment releases the other, which is why refresh() checks just the current one.
    group_.setExclusive(true);
    for (const auto mode : allExplorerModes) {
        auto& button = segment(mode);
        button.setObjectName("explorerModePicker." + QString::fromUtf8(rawValue(mode)));
        button.setText(title(mode));
        button.setAccessibleName(title(mode));
        button.setToolTip(toolTip());
        button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button.setCheckable(true);
        button.setAutoRaise(false);
        group_.addButton(&button, static_cast<int>(mode));
        row_.addWidget(&button);
    }
    setLayout(&row_);
    // idClicked comes from clicks and not from setChecked(), so refresh() does not call back into
    // setMode().
    connect(&group_, &QButtonGroup::idClicked, this,
            [this](int id) { explorer_.setMode(allExplorerModes[static_cast<std::size_t>(id)]); });
    connect(&explorer_, &ExplorerController::modeChanged, this, &ExplorerModePicker::refresh);
    refresh();
    // refresh() sets the check only, so the icons need their own first drawing.
    refreshSymbols();
}

void ExplorerModePicker::refresh() {
    segment(explorer_.mode()).setChecked(true);
}

void ExplorerModePicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshSymbols();
}

void ExplorerModePicker::refreshSymbols() {
    for (const auto mode : allExplorerModes) {
        auto& button = segment(mode);
        button.setIcon(SystemSymbol::tintedIcon(symbolName(mode), button.iconSize().width(), *this,
                                                QPalette::ButtonText));
    }
}

} // namespace sorvik
