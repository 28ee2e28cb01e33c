// The list mode of the explorer: one sortable row per child of the focused folder. Selecting a row
// selects its node in the whole application; opening one (double click, Return) enters a folder or
// shows anything else in the inspector; Escape, Backspace or Alt+Up goes up as on the map; a
// secondary click on a row opens the node's context menu.
// The selection mirrors the explorer controller's; the sort order is this table's own and starts
// afresh with every table. Main thread.
#pragma once

#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Explorer/NodeContextMenu.hpp"
#include "Sorvik/Explorer/NodeTableDelegate.hpp"
#include "Sorvik/Explorer/NodeTableModel.hpp"

#include <QTableView>
#include <memory>
#include <optional>

namespace sorvik {

class NodeTableView : public QTableView {
    Q_OBJECT

public:
    explicit NodeTableView(const ExplorerContext& context, QWidget* parent = nullptr);

    NodeTableModel& tableModel() { return model_; }
    // The node of the selected row.
    std::optional<NodeID> selection() const;
    // Enters a folder, or selects anything else and shows the inspector; nothing for an id the
    // snapshot's rows lack, or a folder the tree no longer holds.
    void openRow(NodeID id);
    // The last context menu opened, while it exists.
    NodeContextMenu* contextMenu() { return menu_.get(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void takeSnapshot();
    void followSelection();
    void reportSelection();
    void sortBy(int section);
    void showSortIndicator();

    ExplorerContext context_;
    NodeTableModel model_;
    NodeTableDelegate delegate_;
    std::unique_ptr<NodeContextMenu> menu_;
    // Set while the view's selection is made to follow the controller's, which is not reported.
    bool following_ = false;
    bool shown_ = false;
};

} // namespace sorvik
