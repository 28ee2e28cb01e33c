// The explorer's switch between the storage map and the list, shown in the window's toolbar: one
// segment per mode, the explorer's current mode pressed.
#pragma once

#include "Sorvik/Controllers/ExplorerController.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <array>

namespace sorvik {

class ExplorerModePicker : public QWidget {
    Q_OBJECT

public:
    explicit ExplorerModePicker(ExplorerController& explorer, QWidget* parent = nullptr);

    QToolButton& segment(ExplorerMode mode) { return segments_[static_cast<std::size_t>(mode)]; }

protected:
    // Redraws the symbols in the new palette's text colour.
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshSymbols();

    ExplorerController& explorer_;
    QHBoxLayout row_;
    std::array<QToolButton, allExplorerModes.size()> segments_;
    QButtonGroup group_;
};

} // namespace sorvik
