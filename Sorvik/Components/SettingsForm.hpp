// A settings pane's grouped form: its sections in one column that scrolls when the window is too
// short for them, on the window's own background.
#pragma once

#include "Sorvik/Components/SettingsSection.hpp"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace sorvik {

class SettingsForm : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // Appends the section below the others.
    void addSection(SettingsSection& section);

private:
    QWidget column_;
    QVBoxLayout sections_;
};

} // namespace sorvik
