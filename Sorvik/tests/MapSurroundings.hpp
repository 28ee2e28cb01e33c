// What the storage map and the node menu work with in tests: a listed tree restored as the last
// scan of a live model, whose controllers they use, with recording workspace and model actions in
// place of the desktop and the model's own.
#pragma once

#include "FuturesForTests.hpp"
#include "ListedTrees.hpp"
#include "LiveModel.hpp"
#include "RecordingAppActions.hpp"
#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Knowledge/KnowledgeSection.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikClassification/RuleCatalog.hpp"

#include <memory>
#include <string>

namespace sorvik::testing {

class MapSurroundings {
public:
    MapSurroundings() : live_("StorageMap") {}
    explicit MapSurroundings(std::shared_ptr<ScanTree> tree) : MapSurroundings() {
        restore(*tree, std::string(listedRoot));
    }

    // Stores the tree as a finished scan of the root and has a new model restore it, as at launch.
    void restore(const ScanTree& tree, const std::string& root) {
        ScanSession session;
        session.id = Uuid::random();
        session.scope = ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, false, {}, 0);
        session.startedAt = Date{listedAt};
        session.state = ScanSessionState::completed;
        // Stored under this catalogue, so the restore keeps the tree's classifications.
        session.ruleCatalogVersion = RuleCatalog::version;
        live_.repository().saveSession(session);
        live_.repository().saveNodes(tree.allPersistedNodes(), session.id);
        live_.restart();
        waitFor(live_.scan().restoreLastSession());
        EXPECT_TRUE(live_.scan().tree());
        actions_ = std::make_unique<RecordingAppActions>(live_.model().explorer());
        context_ = std::make_unique<ExplorerContext>(contextWith(live_.model().explorer()));
    }

    // The same surroundings around another explorer.
    ExplorerContext contextWith(ExplorerController& explorer) {
        auto& model = live_.model();
        return {explorer, model.scan(), model.settings(), model.cleanup(), workspace, *actions_};
    }

    // The model's knowledge services, with the recording actions.
    KnowledgeSection::Services knowledge() {
        auto& model = live_.model();
        return {model.knowledge(), model.links(), model.banners(), *actions_};
    }

    FixtureBuilder& fixture() { return live_.fixture(); }
    AppModel& model() { return live_.model(); }
    ExplorerController& explorer() { return live_.model().explorer(); }
    const ScanTree& tree() { return *live_.scan().tree(); }
    NodeID node(std::string_view relative) { return nodeAt(tree(), relative); }
    const ExplorerContext& context() const { return *context_; }
    std::vector<std::string>& calls() { return actions_->calls; }
    RecordingWorkspaceActions workspace;

private:
    LiveModel live_;
    // Made after the restore: the restart replaces the model.
    std::unique_ptr<RecordingAppActions> actions_;
    std::unique_ptr<ExplorerContext> context_;
};

} // namespace sorvik::testing
