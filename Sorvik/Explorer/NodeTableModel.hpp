// The rows of the node table: the snapshot's children of the focused folder in seven columns,
// sorted in the model by a list of keys, each breaking the ties of the one before, and finally by
// the snapshot's own order. The snapshot is read in place, never copied: whoever owns it sets it
// again whenever it changes or goes away. A new snapshot keeps the sort order, and the view's
// selection follows its node. Main thread.
#pragma once

#include "Sorvik/Controllers/ExplorerSnapshot.hpp"
#include "Sorvik/Explorer/ExplorerRow.hpp"
#include "Sorvik/Explorer/ScanStateNote.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <QAbstractTableModel>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class NodeTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { name, size, share, category, safety, modified, items };
    static constexpr int columns = 7;

    struct SortKey {
        Column column;
        Qt::SortOrder order;
        friend bool operator==(const SortKey&, const SortKey&) = default;
    };

    // The node's id as a number.
    static constexpr int nodeIDRole = Qt::UserRole + 1;
    // The compact category as its number: the icon of the Name cell, the tint of the Share bar.
    static constexpr int categoryRole = Qt::UserRole + 2;
    // The row's safety level as its number.
    static constexpr int safetyRole = Qt::UserRole + 3;
    // The size in mode over the folder's: 0 to 1.
    static constexpr int fractionRole = Qt::UserRole + 4;
    // Whether the cleanup review holds the node's path.
    static constexpr int inReviewRole = Qt::UserRole + 5;
    // For a node the scan did not read whole, its state and the reason; else an empty text.
    static constexpr int stateNoteRole = Qt::UserRole + 6;

    // Whether the cleanup review holds a path.
    using ReviewCheck = std::function<bool(const std::string& path)>;
    // What to say of a node the scan did not read whole.
    using NoteLookup = std::function<std::optional<ScanStateNote>(const FileNode& node)>;

    // Without `notes`, every node reads as read whole.
    explicit NodeTableModel(ReviewCheck inReview, NoteLookup notes = {}, QObject* parent = nullptr);

    // Largest on disk first.
    static std::vector<SortKey> initialSortOrder() { return {{size, Qt::DescendingOrder}}; }
    // The minimum and ideal widths of each column, in points.
    static int minimumWidth(Column column);
    static int idealWidth(Column column);
    // The column's name where its width is remembered ("size", "safety", …).
    static std::string identifier(Column column);
    static bool isSortable(Column column) { return column != share; }

    // None for no rows. Rows equal in every key keep the snapshot's order. As many rows as before are
    // a layout change that keeps the rows' indexes on their nodes; another count is a reset.
    void setSnapshot(const ExplorerSnapshot* snapshot);
    // Decides the sizes shown and the shares; sorting stays by the size on disk.
    void setSizeMode(SizeMode mode);
    // The review changed: the Name cells' marks are asked again.
    void reviewChanged();

    const std::vector<SortKey>& sortOrder() const { return sortOrder_; }
    void setSortOrder(std::vector<SortKey> order);
    // The column becomes the first key, in that order; the keys before it follow as tie-breakers.
    // The Share column does not sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const ExplorerRow& row(int index) const { return rows_[order_[static_cast<std::size_t>(index)]]; }
    std::optional<int> rowOf(NodeID id) const;
    // The focused folder's size in mode, at least 1.
    std::int64_t total() const { return total_; }
    std::int64_t sizeInMode(const FileNode& node) const { return node.size(mode_); }
    // The integer part of the share in percent.
    int percent(const ExplorerRow& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The values the columns sort by, gathered once per snapshot so that sorting never reads a node.
    struct Keys {
        // Kept apart from the node: a replaced snapshot's nodes are gone before the model hears of it.
        NodeID id;
        std::int64_t size;
        double modified;
        std::int64_t items;
        std::uint8_t category;
        std::uint8_t safety;
        // The name's first eight bytes as a big-endian number, then where the whole name lies in
        // `names_`: names alike in their first bytes read the next ones from names packed together
        // rather than from nodes scattered through the snapshot.
        std::uint64_t namePrefix;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
    };

    const std::optional<ScanStateNote>& note(int index) const;
    QVariant display(const ExplorerRow& row, const std::optional<ScanStateNote>& note, Column column) const;
    // The row's value in the column as a number of the same order; a name gives its eight bytes
    // from `part` times eight on.
    std::uint64_t packedKey(std::uint32_t row, Column column, std::uint32_t part) const;
    std::uint64_t namePart(const Keys& keys, std::uint32_t part) const;
    // Reorders the rows and moves the persistent indexes (the view's selection) with their nodes.
    void reorder(const std::function<void()>& change);
    void sortRows();

    const ReviewCheck inReview_;
    const NoteLookup noteLookup_;
    const ExplorerSnapshot* snapshot_ = nullptr;
    SizeMode mode_ = SizeMode::allocated;
    std::int64_t total_ = 1;
    std::vector<SortKey> sortOrder_ = initialSortOrder();
    std::vector<ExplorerRow> rows_;
    // Beside `rows_`: the note of each row the scan did not read whole.
    std::vector<std::optional<ScanStateNote>> notes_;
    std::vector<Keys> keys_;
    std::string names_;
    // Positions in `rows_`, in the order shown.
    std::vector<std::uint32_t> order_;
    // Each category's place among the display names in code-point order.
    std::array<std::uint8_t, 32> categoryRank_{};
};

} // namespace sorvik
