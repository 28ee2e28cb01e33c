// What the cleanup screens' tests share: a cleanup controller over a small home folder with a
// simulated Trash and a journal whose writes and reads can be made to fail, the services the
// screens take, and helpers that click a row's control as a user would.
#pragma once

#include "FuturesForTests.hpp"
#include "RecordingAppActions.hpp"
#include "Sorvik/Cleanup/CleanupList.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikCleanup/tests/RecordingJournal.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace sorvik::testing {

struct CleanupScreenFixture : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture{"CleanupScreens"};
    std::string home = fixture.path("home");
    std::shared_ptr<RecordingJournal> journal =
        std::make_shared<RecordingJournal>(std::make_shared<InMemoryCleanupJournalRepository>());
    std::shared_ptr<SimulatedTrashService> trash;
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    std::unique_ptr<CleanupController> cleanup;
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    LinkController links{ReleaseConfiguration{}, workspace};
    ClassificationEngine engine{fixture.path("home"), RuleCatalog::builtIn()};
    SuggestionsController suggestions{engine, nullptr};
    ExplorerController explorer{engine, std::make_shared<FakeApplicationInventory>()};
    RecordingAppActions actions{explorer};

    CleanupScreenFixture() {
        for (const auto* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"})
            fixture.file(std::string("home/") + name, 100);
        fixture.directory("trash");
        trash = std::make_shared<SimulatedTrashService>(fixture.path("trash"));
        cleanup =
            std::make_unique<CleanupController>(ProtectedPathPolicy(home, {}), trash, journal, announcer);
    }

    std::string path(std::string_view name) const { return home + "/" + std::string(name); }

    // Sizes fall in the order of the names, so the plan keeps it.
    void add(const std::vector<std::string>& names, CandidateOptions options = {}) {
        options.bytes = 1000;
        for (const auto& name : names) {
            cleanup->addCandidate(candidate(path(name), options), nullptr, home);
            --options.bytes;
        }
    }

    // A real run of the named items, waited for.
    void run(const std::vector<std::string>& names) {
        add(names);
        cleanup->setConfirmed(true);
        waitFor(cleanup->execute());
    }

    // Clicks the control of the row, as drawn in the list.
    static void clickControl(CleanupList& list, int row) {
        list.scrollTo(list.rows().index(row));
        const auto rect = list.targetRect(row, CleanupList::Target::control);
        ASSERT_FALSE(rect.isEmpty()) << "row " << row << " has no control";
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The rows' display texts, headings included.
    static QStringList texts(const CleanupList& list) {
        QStringList shown;
        for (int row = 0; row < list.rows().rowCount(); ++row)
            shown << list.rows().index(row).data().toString();
        return shown;
    }
};

} // namespace sorvik::testing
