/*
 * Exercises the settings pane for the knowledge pack: its summary and details, installing a pack
 * and going back to the built-in one, the stored feedback, the knowledge switch and the sheet of
 * sources. The pane sits on the fixture's knowledge controller and on a settings store in memory.
 * The tests press its buttons and then read the pane, the controller, the settings and the
 * recorded actions. File panels are answered in advance, so an answer has to be set before the
 * button is pressed.
 */
#include "FuturesForTests.hpp"
#include "KnowledgeScreenFixture.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeSettings.hpp"
#include "SorvikCore/InMemorySettingsRepository.hpp"
#include "SorvikCore/NumberFormatting.hpp"
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The order of the members matters: `pane` is built from the two above it, and being last it is
// destroyed before the controller and the settings it was given.
struct KnowledgeSettingsTest : ::testing::Test {
    testing::KnowledgeScreenFixture screens{"KnowledgeSettings"};
    SettingsStore settings{std::make_shared<InMemorySettingsRepository>(UserSettings{})};
    std::unique_ptr<KnowledgeSettings> pane = make(screens);

    std::unique_ptr<KnowledgeSettings> make(testing::KnowledgeScreenFixture& from) {
        return std::make_unique<KnowledgeSettings>(from.knowledge, settings, from.links, from.actions);
    }

    // Only makes a record for a path below the home; nothing is stored until a test hands it on.
    ClassificationFeedback feedback() const {
        return KnowledgeSection::makeFeedback(testing::describedCache(), screens.home + "/Library/Caches/x",
                                              screens.knowledge, FeedbackVerdict::accurate);
    }

    std::int64_t versionInUse() const { return screens.knowledge.base().pack().version; }

    // The singular is used for exactly one entry, so zero takes the plural. The version is grouped
    // by the same formatter as the app's, which keeps the expectation independent of the machine's
    // locale.
    QString expectedSummary(std::int64_t entries, std::int64_t version, const char* origin) const {
        return QString(entries == 1 ? "%1 location described · version %2 · %3"
                                    : "%1 locations described · version %2 · %3")
            .arg(entries)
            .arg(QString::fromStdString(NumberFormatting::grouped(version)))
            .arg(origin);
    }
};

TEST_F(KnowledgeSettingsTest, TheBuiltInPackIsSummarisedAndCannotBeRevertedTo) {
    // The expected numbers are read from the loaded pack itself, so the test holds when the
    // built-in pack gains entries or a new version.
    const KnowledgePackDescriptor pack(screens.knowledge.base().pack(), KnowledgePackOrigin::bundled);
    EXPECT_EQ(pane->summaryLine().objectName(), "knowledgeSummaryLine");
    EXPECT_EQ(pane->summaryLine().text(),
              expectedSummary(pack.entryCount, pack.version, "Built into this version of Sorvik"));
    ASSERT_NE(pane->installButton(), nullptr);
    EXPECT_EQ(pane->installButton()->objectName(), "installKnowledgePack");
    ASSERT_NE(pane->builtInButton(), nullptr);
    // The button exists but is disabled while the built-in pack is in use, as there is nothing to
    // go back to.
    EXPECT_FALSE(pane->builtInButton()->isEnabled());
    EXPECT_EQ(pane->noInstallerText(), nullptr);
    EXPECT_EQ(pane->message(), nullptr);
}

TEST(KnowledgeSettingsWithoutKeys, OnlyTheFixedTextStandsInForTheUpdateButtons) {
    // The last argument is what makes the two update buttons disappear; the repository is spelled
    // out only because it comes before it.
    testing::KnowledgeScreenFixture screens("KnowledgeSettingsWithoutKeys",
                                            std::make_shared<InMemoryFeedbackRepository>(), false);
    SettingsStore settings(std::make_shared<InMemorySettingsRepository>(UserSettings{}));
    KnowledgeSettings pane(screens.knowledge, settings, screens.links, screens.actions);
    EXPECT_EQ(pane.installButton(), nullptr);
    EXPECT_EQ(pane.builtInButton(), nullptr);
    ASSERT_NE(pane.noInstallerText(), nullptr);
    EXPECT_EQ(pane.noInstallerText()->text(), "This build uses only the knowledge that ships with the app.");
}

TEST_F(KnowledgeSettingsTest, AnInstallThenARevertReportTheirOutcomeAndReapplyTheRefiner) {
    // Taken relative to the version in use, so the offered pack is the higher one whatever version
    // is built in.
    const auto next = versionInUse() + 1000;
    screens.panel->fileAnswer = screens.offer(next, {"alpha", "beta"});
    screens.actions.calls.clear();

    // The checks follow straight on, so the install has to be complete when the click returns.
    pane->installButton()->click();

    EXPECT_EQ(screens.actions.calls, std::vector<std::string>{"applyKnowledgeRefiner()"});
    EXPECT_EQ(pane->summaryLine().text(), expectedSummary(2, next, "Installed knowledge pack"));
    EXPECT_TRUE(pane->builtInButton()->isEnabled());
    ASSERT_NE(pane->message(), nullptr);
    // The message carries the plain digits of the version, while the summary and the details group
    // them.
    EXPECT_EQ(pane->message()->text(), QString("Installed knowledge pack version %1 with 2 entries.")
                                           .arg(QString::fromStdString(std::to_string(next))));
    EXPECT_EQ(pane->message()->label().color(), Theme::success());
    // The details are folded until their header is pressed.
    pane->detailsHeader().click();
    EXPECT_TRUE(pane->showInventory());
    const auto details = pane->details();
    // Guards the reads by index below, which rely on the order of the rows.
    ASSERT_EQ(details.size(), 7);
    EXPECT_EQ(details[1],
              std::pair(QString("Version"), QString::fromStdString(NumberFormatting::grouped(next))));
    EXPECT_EQ(details[2], std::pair(QString("Comes from"), QString("Installed knowledge pack")));
    EXPECT_EQ(details[3], std::pair(QString("Locations described"), QString("2")));
    EXPECT_EQ(details[6].first, "Oldest check");

    pane->builtInButton()->click();

    // The list wasn't cleared since the install, so two means one call for each of the two
    // actions.
    EXPECT_EQ(screens.actions.calls.size(), 2u);
    EXPECT_EQ(pane->message()->text(), "Using the knowledge that ships with this version of Sorvik.");
    EXPECT_FALSE(pane->builtInButton()->isEnabled());
    EXPECT_TRUE(pane->summaryLine().text().endsWith("Built into this version of Sorvik"));
}

TEST_F(KnowledgeSettingsTest, AVersionIsGroupedForTheLocale) {
    // Fixes the locale for this test, so that the separator is a comma and the texts can be
    // written out: 1234 becomes "1,234" in the summary and the details, but stays "1234" in the
    // message.
    const IcuDefaults icu("en_US", "UTC");
    // Makes sure that the offered version 1234 is above the built-in one; otherwise the test stops
    // before it installs.
    ASSERT_LT(versionInUse(), 1234);
    screens.panel->fileAnswer = screens.offer(1234, {"alpha"});
    pane->installButton()->click();
    EXPECT_EQ(pane->summaryLine().text().toStdString(),
              "1 location described · version 1,234 · Installed knowledge pack");
    EXPECT_EQ(pane->message()->text(), "Installed knowledge pack version 1234 with 1 entry.");
    EXPECT_EQ(pane->details()[1].second.toStdString(), "1,234");
}

TEST_F(KnowledgeSettingsTest, ARefusedPackShowsTheErrorInOrange) {
    // Has the right extension, but its content is no pack.
    screens.panel->fileAnswer = screens.fixture.file("not-a-pack.svknowledge", "hello").string();
    pane->installButton()->click();
    ASSERT_NE(pane->message(), nullptr);
    // The pane repeats the controller's message word for word and adds only the colour for a
    // warning; the built-in pack stays in use.
    EXPECT_EQ(pane->message()->text(), *screens.knowledge.lastMessage());
    EXPECT_TRUE(screens.knowledge.lastMessageIsError());
    EXPECT_EQ(pane->message()->label().color(), Theme::warning());
    EXPECT_TRUE(pane->summaryLine().text().endsWith("Built into this version of Sorvik"));
}

TEST_F(KnowledgeSettingsTest, APackWithoutEntriesHasNoOldestCheck) {
    testing::KnowledgeScreenFixture empty("KnowledgeSettingsEmpty");
    // The controller is put together by hand to start from an empty base; it borrows its services
    // from a second fixture and must outlive the pane below it.
    KnowledgeController knowledge(
        KnowledgeLoadReport{KnowledgeBase::empty()}, empty.trust, empty.installer, empty.repository,
        empty.home, "1.0", [] { return true; }, empty.panel, empty.account);
    KnowledgeSettings emptyPane(knowledge, settings, empty.links, empty.actions);
    const auto details = emptyPane.details();
    // One row fewer than for a pack with entries: without entries there is no oldest check, so the
    // list ends with the community reports.
    ASSERT_EQ(details.size(), 6);
    EXPECT_EQ(details.back().first, "From community reports");
    EXPECT_TRUE(emptyPane.summaryLine().text().startsWith("0 locations described"));
}

TEST_F(KnowledgeSettingsTest, FeedbackButtonsFollowTheListAndTheSharingSwitch) {
    // Deleting needs only stored feedback, while exporting needs the sharing switch as well.
    struct Case {
        bool stored;
        bool sharing;
        bool exportEnabled;
        bool deleteEnabled;
    } const cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, false, true},
        {true, true, true, true},
    };
    // All cases run on one pane, so the buttons must also follow changes back, as when sharing
    // goes off between the second case and the third.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", sharing " << c.sharing);
        screens.knowledge.setFeedback(c.stored ? std::vector{feedback()}
                                               : std::vector<ClassificationFeedback>{});
        pane->sharingToggle().setChecked(c.sharing);
        EXPECT_EQ(settings.settings().intelligence.feedbackSharingOptIn, c.sharing);
        EXPECT_EQ(pane->storedCount().text(), c.stored ? "1" : "0");
        EXPECT_EQ(pane->exportButton().isEnabled(), c.exportEnabled);
        EXPECT_EQ(pane->deleteButton().isEnabled(), c.deleteEnabled);
    }
}

TEST_F(KnowledgeSettingsTest, DeletingAllFeedbackEmptiesTheListThenReappliesTheRefiner) {
    // The record is put into the repository and then into the controller's list, as both take part
    // in the deletion.
    screens.repository->recordFeedback(feedback());
    screens.knowledge.setFeedback(screens.repository->allFeedback());
    screens.actions.calls.clear();
    testing::waitFor(pane->deleteAllFeedback());
    // The refiner may be applied a little after the deletion reports that it is done, so the call
    // is waited for.
    ASSERT_TRUE(testing::eventually([&] { return !screens.actions.calls.empty(); }));
    EXPECT_EQ(screens.actions.calls, std::vector<std::string>{"applyKnowledgeRefiner()"});
    EXPECT_EQ(pane->storedCount().text(), "0");
    EXPECT_FALSE(pane->exportButton().isEnabled());
    EXPECT_FALSE(pane->deleteButton().isEnabled());
}

TEST_F(KnowledgeSettingsTest, AnExportWritesTheFileAndSaysNothingWasSent) {
    screens.knowledge.setFeedback({feedback()});
    // With sharing off the export button stays disabled, and Qt ignores a click on a disabled
    // button.
    pane->sharingToggle().setChecked(true);
    const auto target = screens.fixture.path("export/sorvik-feedback.json");
    // The folder is created first; the panel's answer names only a file inside it.
    std::filesystem::create_directories(screens.fixture.path("export"));
    screens.panel->saveAnswer = target;
    pane->exportButton().click();
    EXPECT_TRUE(std::filesystem::exists(target));
    ASSERT_NE(pane->message(), nullptr);
    EXPECT_EQ(pane->message()->text(), "Exported 1 feedback entry. Nothing was sent anywhere.");
}

TEST_F(KnowledgeSettingsTest, TheKnowledgeSwitchIsStoredAndReappliesTheRefinerEachTime) {
    EXPECT_EQ(pane->enabledToggle().objectName(), "knowledgeEnabledToggle");
    EXPECT_TRUE(pane->enabledToggle().isChecked());
    screens.actions.calls.clear();
    // Each change of the switch is written to the settings and applies the refiner once, giving
    // two calls for off and on.
    pane->enabledToggle().setChecked(false);
    EXPECT_FALSE(settings.settings().intelligence.knowledgeBaseEnabled);
    pane->enabledToggle().setChecked(true);
    EXPECT_TRUE(settings.settings().intelligence.knowledgeBaseEnabled);
    EXPECT_EQ(screens.actions.calls.size(), 2u);
    // A change made elsewhere moves the switch without applying anything again.
    settings.update([](UserSettings& changed) { changed.intelligence.knowledgeBaseEnabled = false; });
    EXPECT_FALSE(pane->enabledToggle().isChecked());
    EXPECT_EQ(screens.actions.calls.size(), 2u);
}

TEST_F(KnowledgeSettingsTest, TheSourcesSheetOpensWithThePackAndCloses) {
    EXPECT_EQ(pane->sourcesButton().objectName(), "showKnowledgeSources");
    pane->sourcesButton().click();
    ASSERT_NE(pane->sourcesSheet(), nullptr);
    // Compared with the unique sources, since several entries may cite the same one.
    EXPECT_EQ(pane->sourcesSheet()->rows().size(), screens.knowledge.base().pack().uniqueSources().size());
    pane->sourcesSheet()->doneButton().click();
    // The sheet's pointer is expected to be null only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->sourcesSheet(), nullptr);
}

} // namespace
} // namespace sorvik
