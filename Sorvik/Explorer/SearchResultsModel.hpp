// The explorer's search results as list rows, largest on disk first as the search found them. The
// display text is the node's name; the tooltip its escaped path. A node the scan did not read whole,
// or a folder holding one, reads its size as a lower bound and says why.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "Sorvik/Explorer/ScanStateNote.hpp"
#include "SorvikCore/FileNode.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace sorvik {

class SearchResultsModel final : public DiffingListModel<FileNode> {
    Q_OBJECT

public:
    // The node's full path.
    static constexpr int pathRole = Qt::UserRole + 1;
    // The compact category as its number.
    static constexpr int categoryRole = Qt::UserRole + 2;
    // The full verdict's safety level when there is one, else the compact one's, as its number.
    static constexpr int safetyRole = Qt::UserRole + 3;
    // The size on disk when recorded, else the logical size, as a file byte count; "At least …" for
    // a node with a note.
    static constexpr int sizeRole = Qt::UserRole + 4;
    // The state and reason of a node not read whole, or holding one; else an empty text.
    static constexpr int stateNoteRole = Qt::UserRole + 5;

    using NoteLookup = std::function<std::optional<ScanStateNote>(const FileNode& node)>;

    // Without `notes`, every node reads as read whole.
    explicit SearchResultsModel(NoteLookup notes = {}, QObject* parent = nullptr)
        : DiffingListModel(parent), noteLookup_(std::move(notes)) {}

    const std::vector<FileNode>& results() const { return rows(); }
    void setResults(std::vector<FileNode> results);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::optional<ScanStateNote> note(const FileNode& node) const;

    const NoteLookup noteLookup_;
};

} // namespace sorvik
