#include "Sorvik/Explorer/SearchResultsModel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"

namespace sorvik {

void SearchResultsModel::setResults(std::vector<FileNode> results) {
    replaceRows(std::move(results),
                [](const FileNode& node, const FileNode& other) { return node.id == other.id; });
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& node = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(node.name);
    case Qt::AccessibleTextRole:
        return QString::fromStdString(node.name) + ", " + QString::fromStdString(node.path());
    case Qt::ToolTipRole:
        return QString::fromStdString(node.path()).toHtmlEscaped();
    case pathRole:
        return QString::fromStdString(node.path());
    case categoryRole:
        return static_cast<int>(node.compactClassification.category);
    case safetyRole:
        return static_cast<int>(node.effectiveSafety());
    case sizeRole:
        return DisplayFormat::bytes(node.size(SizeMode::allocated));
    default:
        return {};
    }
}

} // namespace sorvik
