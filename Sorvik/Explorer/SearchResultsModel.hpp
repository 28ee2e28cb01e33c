// The explorer's search results as list rows, largest on disk first as the search found them. The
// display text is the node's name; the tooltip its escaped path.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "SorvikCore/FileNode.hpp"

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
    // The size on disk when recorded, else the logical size, as a file byte count.
    static constexpr int sizeRole = Qt::UserRole + 4;

    using DiffingListModel::DiffingListModel;

    const std::vector<FileNode>& results() const { return rows(); }
    void setResults(std::vector<FileNode> results);

    QVariant data(const QModelIndex& index, int role) const override;

private:
};

} // namespace sorvik
