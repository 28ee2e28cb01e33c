// The scan control of the toolbar: a button that scans the selected scope kind, or again the
// chosen folder whose results are shown, with a menu of every other kind, the startup disk and a
// folder chooser; while a scan runs, a button that cancels it.
#pragma once

#include "Sorvik/App/AppModel.hpp"

#include <QMenu>
#include <QToolButton>

namespace sorvik {

class ScanToolbarButtons : public QToolButton {
    Q_OBJECT

public:
    explicit ScanToolbarButtons(AppModel& model, QWidget* parent = nullptr);

    bool showsCancel() const { return objectName() == "cancelScanButton"; }
    QMenu& scopeMenu() { return menu_; }

protected:
    // Redraws the symbols in the new palette's text colours.
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void refresh();
    void refreshMenuSymbols();
    void press();

    AppModel& model_;
    QMenu menu_;
};

} // namespace sorvik
