// The settings window's first pane: which size the screens show, the smallest item worth
// suggesting, calmer map animations, and the way back to the welcome screen. Every choice is stored
// at once through the settings store; choosing the current value again stores nothing.
#pragma once

#include "Sorvik/Components/SettingsForm.hpp"
#include "Sorvik/Components/SettingsNote.hpp"
#include "Sorvik/Components/SettingsSection.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Settings/SettingsPicker.hpp"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace sorvik {

class GeneralSettings : public QWidget {
    Q_OBJECT

public:
    explicit GeneralSettings(SettingsStore& settings, QWidget* parent = nullptr);

    SettingsPicker& sizeMode() { return sizeMode_; }
    SettingsPicker& suggestionThreshold() { return suggestionThreshold_; }
    QCheckBox& reduceMotion() { return reduceMotion_; }
    QPushButton& showWelcomeAgain() { return showWelcomeAgain_; }

private:
    void refresh();

    SettingsStore& settings_;
    QVBoxLayout layout_;
    SettingsForm form_;
    SettingsSection section_;
    SettingsPicker sizeMode_;
    SettingsNote sizeModeNote_;
    SettingsPicker suggestionThreshold_;
    QCheckBox reduceMotion_;
    QPushButton showWelcomeAgain_;
};

} // namespace sorvik
