/*
 * Turns the rows of one assessment into what views, tool tips and assistive technologies ask for
 * by role. Rows arrive whole through setRows, and data and flags read them back by index without
 * changing anything.
 */
#include "Sorvik/Review/UninstallItemModel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Review/MatchBadge.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

void UninstallItemModel::setRows(std::vector<UninstallItemRow> rows) {
    // Rows are matched by item id alone, so a card whose tick, details or folder changed still
    // counts as the same card.
    replaceRows(std::move(rows), [](const UninstallItemRow& row, const UninstallItemRow& other) {
        return row.item.id() == other.item.id();
    });
}

QVariant UninstallItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& shown = row(index.row());
    const auto& leftover = shown.item.leftover;
    switch (role) {
    case Qt::DisplayRole:
        return text(leftover.name());
    case Qt::AccessibleTextRole: {
        QStringList parts{text(leftover.name()),
                          shown.folder,
                          MatchBadge(leftover.match).title(),
                          text(title(shown.item.safetyLevel())),
                          DisplayFormat::bytes(leftover.allocatedBytes),
                          shown.ticked ? localized("Selected") : localized("Not selected")};
        // The folder is empty unless another shown item has the same name. Dropping empty parts
        // keeps the joined sentence free of a bare ", , ".
        parts.removeAll(QString());
        return parts.join(", ");
    }
    case Qt::ToolTipRole:
        return plainToolTip(text(leftover.url));
    case identifierRole:
        return "uninstallItem." + text(leftover.name());
    case detailsIdentifierRole:
        return "uninstallItemDetails." + text(leftover.name());
    case matchIdentifierRole:
        return MatchBadge(leftover.match).identifier();
    case Qt::CheckStateRole:
        return shown.ticked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags UninstallItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A card with a locked checkbox loses just the checkable flag; it stays an enabled item.
    return row(index.row()).enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
}

} // namespace sorvik
