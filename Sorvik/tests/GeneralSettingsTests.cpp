/*
 * Checks the general settings pane against a real SettingsStore that writes to a recording
 * repository. A choice made in the pane goes to the store, which announces the change and passes
 * it on to be saved; changes set on the store must come back into the controls. Each test calls
 * open() before anything else, then compares the pane, the store, the number of announcements and
 * what was saved.
 */
#include "RecordingSettingsRepository.hpp"
#include "Sorvik/Settings/GeneralSettings.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

using testing::RecordingSettingsRepository;

// The pane refers to the store, so it is declared after it and destroyed before it.
struct GeneralSettingsTest : ::testing::Test {
    std::shared_ptr<RecordingSettingsRepository> repository;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<GeneralSettings> pane;
    std::unique_ptr<QSignalSpy> changes;

    // Starts from the given settings, or from the defaults. The spy comes last, so it counts only
    // changes made after the pane was built.
    void open(UserSettings stored = {}) {
        repository = std::make_shared<RecordingSettingsRepository>(std::move(stored));
        store = std::make_unique<SettingsStore>(repository);
        pane = std::make_unique<GeneralSettings>(*store);
        changes = std::make_unique<QSignalSpy>(store.get(), &SettingsStore::settingsChanged);
    }

    // What the user does: opens the pop-up and picks the item with that title.
    static void pick(SettingsPicker& picker, const QString& title) {
        // Setting the index in code does not emit activated(), which a user's choice does, so it
        // is emitted by hand. An unknown title gives -1 and ends the pick there.
        const int index = picker.box().findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        picker.box().setCurrentIndex(index);
        emit picker.box().activated(index);
    }

    // Flushes first, so that a save still pending is counted; the number adds up from open()
    // onwards.
    std::size_t saves() {
        store->flush();
        return repository->saves.size();
    }
};

TEST_F(GeneralSettingsTest, ShowsTheDefaultsInTheirOrder) {
    open();
    auto& sizeMode = pane->sizeMode().box();
    ASSERT_EQ(sizeMode.count(), 2);
    EXPECT_EQ(sizeMode.itemText(0), "Size on disk");
    EXPECT_EQ(sizeMode.itemText(1), "Logical size");
    EXPECT_EQ(pane->sizeMode().selectedTitle(), "Size on disk");
    auto& threshold = pane->suggestionThreshold().box();
    ASSERT_EQ(threshold.count(), 4);
    EXPECT_EQ(threshold.itemText(0), "100 KB");
    EXPECT_EQ(threshold.itemText(3), "100 MB");
    EXPECT_EQ(pane->suggestionThreshold().selectedTitle(), "1 MB");
    EXPECT_FALSE(pane->reduceMotion().isChecked());
    EXPECT_EQ(pane->showWelcomeAgain().text(), "Show Welcome Screen Again");
}

TEST_F(GeneralSettingsTest, ThresholdsCountInUnitsOf1024Bytes) {
    const std::vector<std::pair<QString, std::int64_t>> cases{
        {"100 KB", 102'400}, {"1 MB", 1'048'576}, {"10 MB", 10'485'760}, {"100 MB", 104'857'600}};
    for (const auto& [title, bytes] : cases) {
        SCOPED_TRACE(title.toStdString());
        UserSettings stored;
        // One byte matches no choice, so picking any title is a change, even "1 MB", which is the
        // default and would otherwise save nothing.
        stored.minimumSuggestionSize = 1;
        open(stored);
        pick(pane->suggestionThreshold(), title);
        // With "100 KB" this is 100 × 1024 = 102'400 bytes, not 100'000.
        EXPECT_EQ(store->settings().minimumSuggestionSize, bytes);
        EXPECT_EQ(saves(), 1u);
        EXPECT_EQ(repository->stored.minimumSuggestionSize, bytes);
    }
}

TEST_F(GeneralSettingsTest, ChoosingTheCurrentValueAgainStoresNothing) {
    open();
    pick(pane->suggestionThreshold(), "1 MB");
    pick(pane->sizeMode(), "Size on disk");
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(saves(), 0u);

    pick(pane->sizeMode(), "Logical size");
    EXPECT_EQ(store->settings().sizeMode, SizeMode::logical);
    pane->reduceMotion().click();
    EXPECT_TRUE(store->settings().reduceVisualizationMotion);
    EXPECT_EQ(changes->count(), 2);
    // Two changes were made, but they may reach the repository in a single save; what counts is
    // that the last one stored matches the store.
    EXPECT_GE(saves(), 1u);
    EXPECT_EQ(repository->stored, store->settings());
}

TEST_F(GeneralSettingsTest, FollowsChangesMadeElsewhere) {
    open();
    auto changed = store->settings();
    // 100 × 1024 × 1024 is 104'857'600, exactly the value of the "100 MB" choice, so the picker
    // can find it.
    changed.minimumSuggestionSize = 100 * 1024 * 1024;
    changed.reduceVisualizationMotion = true;
    store->setSettings(changed);
    EXPECT_EQ(pane->suggestionThreshold().selectedTitle(), "100 MB");
    EXPECT_TRUE(pane->reduceMotion().isChecked());
    // A hand-edited value that no choice has selects none, and is kept.
    changed.minimumSuggestionSize = 12345;
    store->setSettings(changed);
    EXPECT_EQ(pane->suggestionThreshold().selectedTitle(), "");
    EXPECT_EQ(store->settings().minimumSuggestionSize, 12345);
}

TEST_F(GeneralSettingsTest, ShowWelcomeScreenAgainUndoesOnboardingAndResetsNothingElse) {
    UserSettings stored;
    stored.hasCompletedOnboarding = true;
    // Differs from the default "Size on disk", so a button that reset all settings would be
    // noticed.
    stored.sizeMode = SizeMode::logical;
    open(stored);
    pane->showWelcomeAgain().click();
    EXPECT_FALSE(store->settings().hasCompletedOnboarding);
    EXPECT_EQ(store->settings().sizeMode, SizeMode::logical);
    EXPECT_EQ(changes->count(), 1);
    EXPECT_EQ(saves(), 1u);

    // Already not completed: observers still hear of it, but nothing is saved.
    pane->showWelcomeAgain().click();
    EXPECT_EQ(changes->count(), 2);
    EXPECT_EQ(saves(), 1u);
}

} // namespace
} // namespace sorvik
