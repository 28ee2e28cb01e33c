// The list mode of the explorer: one sortable row per child of the focused folder. Selecting a row
// selects its node in the whole application; opening one (double click, Return) enters a folder or
// shows anything else in the inspector; Escape, Backspace or Alt+Up goes up as on the map; a
// secondary click on a row opens the node's context menu.
// The selection mirrors the explorer controller's; the sort order is this table's own and starts
// afresh with every table. The Name column takes the room the others leave; each other column fits
// its content until the user sets its width, which is remembered between launches. Short of room,
// the Category, Safety, Modified and Share columns not set by the user give way, down to their
// shortest, while the Name keeps its ideal width, or its names' where they are shorter; then the
// Name gives way down to a readable width, or to what shows its names whole where that is less;
// then those columns go down to their least (a short Share bar, three characters of the Category,
// the badge's symbol, three characters of the date) before the Name has less. A column's title cut
// short ends in an ellipsis. Main thread.
#pragma once

#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Explorer/NodeContextMenu.hpp"
#include "Sorvik/Explorer/NodeTableDelegate.hpp"
#include "Sorvik/Explorer/NodeTableModel.hpp"
#include "Sorvik/Explorer/SavedColumnWidths.hpp"

#include <QTableView>
#include <QTimer>
#include <memory>
#include <optional>

namespace sorvik {

class NodeTableView : public QTableView {
    Q_OBJECT

public:
    // How many rows, in the order shown, a column's content width is measured over.
    static constexpr int measuredRows = 1000;
    // A readable Name shows this many average characters, or its widest name whole if shorter.
    static constexpr int readableCharacters = 14;
    // The narrowest a column is ever made, by the table or by the user.
    static constexpr int narrowestColumn = 28;
    // A width the user sets is saved once the header has been still this long.
    static constexpr int saveDelayMilliseconds = 500;

    // `widths` holds the widths the user set, and keeps those set from here on.
    NodeTableView(const ExplorerContext& context, std::unique_ptr<SavedColumnWidths> widths,
                  QWidget* parent = nullptr);
    // The widths in `SavedColumnWidths::defaultPath()`.
    explicit NodeTableView(const ExplorerContext& context, QWidget* parent = nullptr);
    // Saves a width set moments before.
    ~NodeTableView() override;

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
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void takeSnapshot();
    void followSelection();
    void reportSelection();
    void sortBy(int section);
    void showSortIndicator();
    // Gives each column but Name the width the user set, else the width its content needs, or less
    // where the Name would have less than its ideal width or its content's, and less again where it
    // would have less than a readable width.
    void fitColumns();
    int contentWidth(NodeTableModel::Column column) const;
    using CellWidth = int (NodeTableDelegate::*)(const QStyleOptionViewItem&, const QModelIndex&) const;
    // The widest of the column's measured cells by `cellWidth`, and no less than `floor`.
    int widestCell(NodeTableModel::Column column, int floor, CellWidth cellWidth) const;
    // The Name's width for the readable characters beside its icon.
    int readableNameWidth() const;
    void rememberWidth(int section, int width);

    ExplorerContext context_;
    NodeTableModel model_;
    NodeTableDelegate delegate_;
    std::unique_ptr<NodeContextMenu> menu_;
    std::unique_ptr<SavedColumnWidths> saved_;
    SavedColumnWidths::Widths widths_;
    QTimer saveTimer_;
    // Set while the table itself sizes the columns, which is no width the user set.
    bool fitting_ = false;
    // Set while the view's selection is made to follow the controller's, which is not reported.
    bool following_ = false;
    bool shown_ = false;
};

} // namespace sorvik
