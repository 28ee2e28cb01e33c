// The state of the explorer: the focused folder and its snapshot, the selected node, map or table,
// the search and its results, and the families the user highlights. Each refresh rebuilds the
// snapshot from the scan tree, repairs a focus or selection that vanished, runs a pending search
// and starts a safety pass that folds the full verdicts of the visible nodes back into the
// snapshot. Lives on the main thread; only the safety pass's classification runs elsewhere.
#pragma once

#include "Sorvik/Controllers/ExplorerMode.hpp"
#include "Sorvik/Controllers/ExplorerSnapshot.hpp"
#include "Sorvik/Controllers/TaskHandle.hpp"
#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace sorvik {

class ExplorerController final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t searchLimit = 200;
    // Shorter texts, counted in characters as typed, find nothing.
    static constexpr std::size_t minimumSearchLength = 2;
    // Rows whose full verdicts a safety pass computes, besides the tiles.
    static constexpr std::size_t safetyRowsWhileScanning = 200;
    static constexpr std::size_t safetyRowsWhenFinished = 1000;

    ExplorerController(ClassificationEngine classifier, std::shared_ptr<const ApplicationInventory> inventory,
                       QObject* parent = nullptr);
    // Stops a running safety pass: its result could no longer be applied.
    ~ExplorerController() override;

    NodeID focusID() const { return focusID_; }
    const std::optional<NodeID>& selectedID() const { return selectedID_; }
    ExplorerMode mode() const { return mode_; }
    const QString& searchText() const { return searchText_; }
    // Top-level categories; empty singles nothing out.
    const std::set<FileCategory>& highlightedFamilies() const { return highlightedFamilies_; }
    const std::optional<ExplorerSnapshot>& snapshot() const { return snapshot_; }
    const std::vector<FileNode>& searchResults() const { return searchResults_; }
    // The search runs at the next refresh.
    bool searchNeedsRefresh() const { return searchNeedsRefresh_; }
    // The last safety pass started, also once it ended or was cancelled.
    const std::shared_ptr<TaskHandle>& safetyTask() const { return safetyTask_; }
    const ClassificationEngine& classifier() const { return classifier_; }
    const std::shared_ptr<const ApplicationInventory>& inventory() const { return inventory_; }
    const std::shared_ptr<const ClassificationRefiner>& refiner() const { return refiner_; }

    void setFocusID(NodeID id);
    void setSelectedID(std::optional<NodeID> id);
    void setMode(ExplorerMode mode);
    // Every call, also with the same text, makes the next refresh search again.
    void setSearchText(const QString& text);
    void setHighlightedFamilies(std::set<FileCategory> families);
    // Used by the passes started afterwards.
    void setRefiner(std::shared_ptr<const ClassificationRefiner> refiner);

    // Focus on the root, no selection, no snapshot, no search. Before each scan.
    void reset();
    // Rebuilds the snapshot of the focused folder; without a tree there is none, and nothing else
    // changes.
    void refresh(const std::shared_ptr<ScanTree>& tree, SizeMode mode, std::int64_t revision);
    // Focuses a container of the tree, clears the selection and refreshes; anything else is ignored.
    void focus(NodeID id, const std::shared_ptr<ScanTree>& tree, SizeMode mode, std::int64_t revision);
    // Focuses the focused folder's parent and selects the folder it came from; nothing at the root.
    void goUp(const std::shared_ptr<ScanTree>& tree, SizeMode mode, std::int64_t revision);

signals:
    void focusIDChanged();
    void selectedIDChanged();
    void modeChanged();
    void searchTextChanged();
    void highlightedFamiliesChanged();
    void snapshotChanged();
    void searchResultsChanged();
    void searchNeedsRefreshChanged();
    void safetyTaskChanged();
    void refinerChanged();

private:
    void setSnapshot(std::optional<ExplorerSnapshot> snapshot);
    void setSearchResults(std::vector<FileNode> results);
    void setSearchNeedsRefresh(bool needed);
    void setSafetyTask(std::shared_ptr<TaskHandle> task);

    void startSafetyPass(const std::shared_ptr<ScanTree>& tree, bool scanRunning);
    // The node tiles' ids, then the first rows', each once.
    std::vector<NodeID> safetyPassNodes(bool scanRunning) const;
    void applySafety(ExplorerSnapshot::SafetyMap safety);
    void search(const ScanTree& tree);

    NodeID focusID_ = NodeID::root;
    std::optional<NodeID> selectedID_;
    ExplorerMode mode_ = ExplorerMode::map;
    QString searchText_;
    std::set<FileCategory> highlightedFamilies_;
    std::optional<ExplorerSnapshot> snapshot_;
    std::vector<FileNode> searchResults_;
    bool searchNeedsRefresh_ = false;
    std::shared_ptr<TaskHandle> safetyTask_;
    const ClassificationEngine classifier_;
    const std::shared_ptr<const ApplicationInventory> inventory_;
    std::shared_ptr<const ClassificationRefiner> refiner_;
};

} // namespace sorvik
