/*
 * Moves focus, selection and search text at once, then lets refresh square them with the scan
 * tree. refresh works in a fixed order: it repairs a vanished focus, builds the snapshot for that
 * focus, starts a safety pass that takes its node ids from the new snapshot, and last checks the
 * selection and the search. A pass works on copies and shared pointers taken at its start and
 * hands back a map of levels, which goes into the snapshot only if no later pass cancelled it and
 * folder and revision still match. The setters signal only when a value really changes.
 */
#include "Sorvik/Controllers/ExplorerController.hpp"

#include "Sorvik/Controllers/ExplorerSnapshotBuilder.hpp"
#include "Sorvik/Services/Background.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikScanner/NodeContextBuilder.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace sorvik {

namespace {

// The id is outside the tree or its node was removed.
bool isGone(const ScanTree& tree, NodeID id) {
    // The order matters: isRemoved is asked only about ids the tree contains. Both questions share
    // one read block, so they see the same state of the tree.
    return tree.read(
        [&](const ScanTreeReader& reader) { return !reader.contains(id) || reader.isRemoved(id); });
}

} // namespace

ExplorerController::ExplorerController(ClassificationEngine classifier,
                                       std::shared_ptr<const ApplicationInventory> inventory, QObject* parent)
    : QObject(parent), classifier_(std::move(classifier)), inventory_(std::move(inventory)) {}

ExplorerController::~ExplorerController() {
    if (safetyTask_)
        safetyTask_->cancel();
}

// Leaves the mode, the highlighted families and the refiner as they are. Setting the text also
// marks a search as pending, so the next refresh searches with the empty text and finds nothing. A
// safety pass still running needs no cancelling here: its result finds no snapshot, or a handle
// that the next refresh has cancelled.
void ExplorerController::reset() {
    setFocusID(NodeID::root);
    setSelectedID(std::nullopt);
    setSnapshot(std::nullopt);
    setSearchText({});
    setSearchResults({});
}

void ExplorerController::refresh(const std::shared_ptr<ScanTree>& tree, SizeMode mode,
                                 std::int64_t revision) {
    if (!tree) {
        setSnapshot(std::nullopt);
        return;
    }
    // Must precede the build, which reads focusID_. The root is the fallback itself, so it is kept
    // even when gone.
    if (isGone(*tree, focusID_) && focusID_ != NodeID::root)
        setFocusID(NodeID::root);

    auto built = tree->read([&](const ScanTreeReader& reader) {
        return ExplorerSnapshotBuilder(reader, mode).build(focusID_, revision);
    });
    // The verdicts of the same folder stay on show until the new pass replaces them.
    if (built && snapshot_ && snapshot_->focus.id == built->focus.id)
        built->applySafety(snapshot_->effectiveSafety);
    setSnapshot(std::move(built));
    // Comes after setSnapshot because the pass takes its ids, folder and revision from snapshot_.
    // If the build gave none, this call only cancels the earlier pass.
    startSafetyPass(tree, !tree->isFinished());

    if (selectedID_ && isGone(*tree, *selectedID_))
        setSelectedID(std::nullopt);
    // A text in use is searched again at every refresh, since the tree may have changed. The flag
    // covers a text that was just cleared: it is empty, yet the old results must still go.
    if (searchNeedsRefresh_ || !searchText_.isEmpty())
        search(*tree);
}

void ExplorerController::focus(NodeID id, const std::shared_ptr<ScanTree>& tree, SizeMode mode,
                               std::int64_t revision) {
    if (!tree)
        return;
    const auto node = tree->node(id);
    if (!node || !node->isContainer())
        return;
    // Focus and selection are signalled before the new snapshot exists, so a slot on these signals
    // still sees the previous folder's snapshot.
    setFocusID(id);
    setSelectedID(std::nullopt);
    refresh(tree, mode, revision);
}

void ExplorerController::goUp(const std::shared_ptr<ScanTree>& tree, SizeMode mode, std::int64_t revision) {
    if (!tree)
        return;
    const auto node = tree->node(focusID_);
    if (!node || !node->parentID)
        return;
    // Copied before setFocusID overwrites it. The selection is set before the refresh, which drops
    // it again if the folder left behind is gone from the tree.
    const auto from = focusID_;
    setFocusID(*node->parentID);
    setSelectedID(from);
    refresh(tree, mode, revision);
}

void ExplorerController::search(const ScanTree& tree) {
    setSearchNeedsRefresh(false);
    // Counted as typed: a space and one letter search for that letter.
    const auto text = searchText_.toStdString();
    // With the minimum of 2, "a" empties the results without asking the tree, while "ab" returns
    // at most 200 nodes. The local variable does not hide the namespace text, because a name
    // before :: is looked up only among namespaces and types.
    setSearchResults(text::graphemeCount(text) >= minimumSearchLength ? tree.search(text, searchLimit)
                                                                      : std::vector<FileNode>{});
}

void ExplorerController::startSafetyPass(const std::shared_ptr<ScanTree>& tree, bool scanRunning) {
    if (safetyTask_)
        safetyTask_->cancel();
    if (!snapshot_)
        return;
    // The handle is made before the work starts, because the worker needs its token and the result
    // handler asks it whether the pass was cancelled.
    auto task = std::make_shared<TaskHandle>();
    const auto focus = snapshot_->focus.id;
    const auto revision = snapshot_->revision;
    auto finished = runInBackground(
        this,
        [builder = NodeContextBuilder(classifier_, refiner_), inventory = inventory_, tree,
         ids = safetyPassNodes(scanRunning), token = task->token()] {
            ExplorerSnapshot::SafetyMap safety;
            for (const auto id : ids) {
                // Polled before each node, so a cancelled pass stops after the one it is
                // classifying. The partial map it returns is then dropped by the handler below.
                if (token.stop_requested())
                    break;
                if (const auto verdict = builder.classify(id, *tree, inventory.get(), nullptr, Date::now()))
                    safety.emplace(id, verdict->safetyLevel());
            }
            return safety;
        },
        [this, task, focus, revision](ExplorerSnapshot::SafetyMap safety) {
            // A pass overtaken by a refresh, or built for another folder or revision, is dropped.
            if (task->isCancelled() || !snapshot_ || snapshot_->focus.id != focus ||
                snapshot_->revision != revision)
                return;
            applySafety(std::move(safety));
        });
    task->setFinished(std::move(finished));
    setSafetyTask(std::move(task));
}

// Needs a snapshot; startSafetyPass checks for one. If the 120 tiles are the first 120 of 300
// rows, a pass during the scan takes those and rows 121 to 200, 200 ids in all, and a pass after
// it takes all 300.
std::vector<NodeID> ExplorerController::safetyPassNodes(bool scanRunning) const {
    std::vector<NodeID> ids;
    std::unordered_set<NodeID> taken;
    auto take = [&](NodeID id) {
        if (taken.insert(id).second)
            ids.push_back(id);
    };
    for (const auto& tile : snapshot_->tiles)
        if (tile.identity.node)
            take(*tile.identity.node);
    const auto rows =
        std::min(snapshot_->rows.size(), scanRunning ? safetyRowsWhileScanning : safetyRowsWhenFinished);
    for (std::size_t i = 0; i < rows; ++i)
        take(snapshot_->rows[i].id);
    return ids;
}

// The caller has checked that a snapshot is held. The change is made on a copy so that setSnapshot
// can compare it with the old one and stay silent when the verdicts brought nothing new.
void ExplorerController::applySafety(ExplorerSnapshot::SafetyMap safety) {
    auto changed = *snapshot_;
    changed.applySafety(std::move(safety));
    setSnapshot(std::move(changed));
}

void ExplorerController::setFocusID(NodeID id) {
    if (id == focusID_)
        return;
    focusID_ = id;
    emit focusIDChanged();
}

void ExplorerController::setSelectedID(std::optional<NodeID> id) {
    if (id == selectedID_)
        return;
    selectedID_ = id;
    emit selectedIDChanged();
}

void ExplorerController::setMode(ExplorerMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    emit modeChanged();
}

void ExplorerController::setSearchText(const QString& text) {
    if (text != searchText_) {
        searchText_ = text;
        emit searchTextChanged();
    }
    setSearchNeedsRefresh(true);
}

void ExplorerController::setHighlightedFamilies(std::set<FileCategory> families) {
    if (families == highlightedFamilies_)
        return;
    highlightedFamilies_ = std::move(families);
    emit highlightedFamiliesChanged();
}

void ExplorerController::setRefiner(std::shared_ptr<const ClassificationRefiner> refiner) {
    if (refiner == refiner_)
        return;
    refiner_ = std::move(refiner);
    emit refinerChanged();
}

// The comparison covers the whole value, revision and safety levels included, so a refresh that
// finds the same picture redraws nothing.
void ExplorerController::setSnapshot(std::optional<ExplorerSnapshot> snapshot) {
    if (snapshot == snapshot_)
        return;
    snapshot_ = std::move(snapshot);
    emit snapshotChanged();
}

void ExplorerController::setSearchResults(std::vector<FileNode> results) {
    if (results == searchResults_)
        return;
    searchResults_ = std::move(results);
    emit searchResultsChanged();
}

void ExplorerController::setSearchNeedsRefresh(bool needed) {
    if (needed == searchNeedsRefresh_)
        return;
    searchNeedsRefresh_ = needed;
    emit searchNeedsRefreshChanged();
}

void ExplorerController::setSafetyTask(std::shared_ptr<TaskHandle> task) {
    if (task == safetyTask_)
        return;
    safetyTask_ = std::move(task);
    emit safetyTaskChanged();
}

} // namespace sorvik
