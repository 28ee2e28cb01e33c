/*
 * Answers a view's role queries from the stored nodes, working out each answer when asked. Whether
 * a node has a note, found through an optional lookup, decides if its size is worded as exact or
 * as a lower bound.
 */
#include "Sorvik/Explorer/SearchResultsModel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"

#include <QStringList>

namespace sorvik {

// Rows match by id alone, so a node whose size or name has changed still counts as the same row.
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
    case Qt::AccessibleTextRole: {
        QStringList parts{QString::fromStdString(node.name), QString::fromStdString(node.path())};
        // Without a note the text is just name and path; the size is added together with the note,
        // worded as a lower bound.
        if (const auto shown = note(node)) {
            parts << shown->line();
            parts << data(index, sizeRole).toString();
        }
        return parts.join(", ");
    }
    case Qt::ToolTipRole:
        return plainToolTip(QString::fromStdString(node.path()));
    case pathRole:
        return QString::fromStdString(node.path());
    case categoryRole:
        return static_cast<int>(node.compactClassification.category);
    case safetyRole:
        return static_cast<int>(node.effectiveSafety());
    case sizeRole: {
        const auto size = DisplayFormat::bytes(node.size(SizeMode::allocated));
        return note(node) ? DisplayFormat::lowerBound(size) : size;
    }
    case stateNoteRole: {
        const auto shown = note(node);
        return shown ? shown->line() : QString();
    }
    default:
        return {};
    }
}

std::optional<ScanStateNote> SearchResultsModel::note(const FileNode& node) const {
    // Calling an empty std::function throws, so the test comes first.
    return noteLookup_ ? noteLookup_(node) : std::nullopt;
}

} // namespace sorvik
