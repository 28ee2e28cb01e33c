/*
 * Builds the pane's controls and ties them to the settings store in both directions. A user's
 * choice goes through a handler into the store; the store's settingsChanged then runs refresh(),
 * which copies the stored values back into the controls. Changes made elsewhere therefore show up
 * here too.
 */
#include "Sorvik/Settings/GeneralSettings.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QSignalBlocker>

namespace sorvik {

namespace {

// Each choice carries the enum's integer value, which the chosen handler casts back to SizeMode
// and refresh() uses to select the current entry.
std::vector<SettingsPicker::Choice> sizeModeChoices() {
    std::vector<SettingsPicker::Choice> choices;
    for (const auto mode : sizeModeTable.allCases())
        choices.push_back({QString::fromStdString(title(mode)), static_cast<std::int64_t>(mode)});
    return choices;
}

// Units of 1,024 bytes, as the file sizes on every screen count them.
std::vector<SettingsPicker::Choice> suggestionThresholdChoices() {
    // The stored value is a byte count: choosing 10 MB stores 10 * 1024 * 1024 = 10,485,760.
    return {{localized("100 KB"), 100 * 1024},
            {localized("1 MB"), 1024 * 1024},
            {localized("10 MB"), 10 * 1024 * 1024},
            {localized("100 MB"), 100 * 1024 * 1024}};
}

} // namespace

GeneralSettings::GeneralSettings(SettingsStore& settings, QWidget* parent)
    : QWidget(parent), settings_(settings), sizeMode_(localized("Show sizes as"), sizeModeChoices()),
      sizeModeNote_(localized("“Size on disk” is what cleanup can recover. “Logical size” is "
                              "what the file manager shows for a file's contents.")),
      suggestionThreshold_(localized("Suggest items larger than"), suggestionThresholdChoices()),
      reduceMotion_(localized("Reduce map animations")),
      showWelcomeAgain_(localized("Show Welcome Screen Again")) {
    setObjectName("generalSettings");
    // The order of this list is the order in which the rows are added.
    for (auto* row : std::initializer_list<QWidget*>{&sizeMode_, &sizeModeNote_, &suggestionThreshold_,
                                                     &reduceMotion_, &showWelcomeAgain_})
        section_.addRow(*row);
    // Has to follow addRow, since a layout can align only a widget it already holds.
    section_.rows().setAlignment(&showWelcomeAgain_, Qt::AlignLeading);
    form_.addSection(section_);
    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.addWidget(&form_);
    setLayout(&layout_);

    connect(&sizeMode_, &SettingsPicker::chosen, this, [this](std::int64_t value) {
        // Edits a copy so that setSettings() can compare it with the current value and ignore an
        // unchanged choice. Changing one field of the full settings leaves the others as they are.
        auto changed = settings_.settings();
        changed.sizeMode = static_cast<SizeMode>(value);
        settings_.setSettings(changed);
    });
    connect(&suggestionThreshold_, &SettingsPicker::chosen, this, [this](std::int64_t value) {
        auto changed = settings_.settings();
        changed.minimumSuggestionSize = value;
        settings_.setSettings(changed);
    });
    connect(&reduceMotion_, &QCheckBox::toggled, this, [this](bool on) {
        auto changed = settings_.settings();
        changed.reduceVisualizationMotion = on;
        settings_.setSettings(changed);
    });
    connect(&showWelcomeAgain_, &QPushButton::clicked, this, [this] {
        // Goes through update(), which emits settingsChanged even if the flag was already false,
        // so observers hear of every click.
        settings_.update([](UserSettings& current) { current.hasCompletedOnboarding = false; });
    });
    connect(&settings_, &SettingsStore::settingsChanged, this, &GeneralSettings::refresh);
    // The store signals only changes, so the controls need this first fill from the settings
    // already loaded.
    refresh();
}

void GeneralSettings::refresh() {
    const auto& current = settings_.settings();
    sizeMode_.setValue(static_cast<std::int64_t>(current.sizeMode));
    suggestionThreshold_.setValue(current.minimumSuggestionSize);
    // Without the blocker, setChecked() would emit toggled on a change and run the handler that
    // writes to the store, although the value has just come from there. It lasts until the end of
    // the function.
    const QSignalBlocker blocker(reduceMotion_);
    reduceMotion_.setChecked(current.reduceVisualizationMotion);
}

} // namespace sorvik
