/*
 * Answers for the rows, both to the view and to assistive technologies, and changes them in two
 * ways. setRows hands a whole new list to the base model with isSameItem to match old rows to new
 * ones; refreshReview leaves the list alone and turns only the ticks that changed. data and flags
 * keep to one rule: just a copy that isn't the keeper has a checkbox.
 */
#include "Sorvik/Review/DuplicateRowModel.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/PathUtilities.hpp"

namespace sorvik {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString fileName(const std::string& path) {
    return text(std::string(PathUtilities::lastComponent(path)));
}

// The same group's header, copy or recommendation, whatever it shows of it.
bool isSameItem(const DuplicateRow& row, const DuplicateRow& other) {
    // The kinds are compared first because std::get throws when a variant holds another kind; past
    // this line both rows hold the same one.
    if (row.value.index() != other.value.index())
        return false;
    if (const auto* header = std::get_if<DuplicateRow::Header>(&row.value))
        return header->name == std::get<DuplicateRow::Header>(other.value).name;
    // A copy is known by its path alone, so a changed tick or a new keeper is a change to the row,
    // not another row.
    if (const auto* copy = std::get_if<DuplicateRow::Copy>(&row.value))
        return copy->copy.url == std::get<DuplicateRow::Copy>(other.value).copy.url;
    return std::get<DuplicateRow::Recommendation>(row.value).text ==
           std::get<DuplicateRow::Recommendation>(other.value).text;
}

} // namespace

void DuplicateRowModel::setRows(std::vector<DuplicateRow> rows) {
    replaceRows(std::move(rows), isSameItem);
}

void DuplicateRowModel::refreshReview(const std::function<bool(const std::string& path)>& inReview) {
    auto& rows = mutableRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        auto* copy = std::get_if<DuplicateRow::Copy>(&rows[index].value);
        if (!copy || copy->isKeeper)
            continue;
        const bool held = inReview(copy->copy.url);
        // Only a tick that really turned is announced: adding one file out of 200 repaints one
        // row.
        if (held == copy->inReview)
            continue;
        copy->inReview = held;
        const auto changed = this->index(static_cast<int>(index));
        // No roles are named, which tells views that any may have changed; the check state and the
        // sentence in controlRole both turn with the tick.
        emit dataChanged(changed, changed);
    }
}

QVariant DuplicateRowModel::data(const QModelIndex& index, int role) const {
    // An index past the end gets an empty value before row() is asked for it.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& shown = row(index.row());
    const auto* header = std::get_if<DuplicateRow::Header>(&shown.value);
    const auto* copy = std::get_if<DuplicateRow::Copy>(&shown.value);
    switch (role) {
    case Qt::DisplayRole:
        if (header)
            return text(header->name);
        if (copy)
            return fileName(copy->copy.url);
        return text(std::get<DuplicateRow::Recommendation>(shown.value).text);
    case Qt::AccessibleTextRole:
        if (header)
            return QStringList{text(header->name), copyCountText(header->copies),
                               DisplayFormat::bytes(header->reclaimableBytes)}
                .join(", ");
        if (copy)
            return QStringList{fileName(copy->copy.url), text(copy->copy.url),
                               copy->isKeeper ? localized("Keep") : QString()}
                .join(", ");
        return text(std::get<DuplicateRow::Recommendation>(shown.value).text);
    case Qt::ToolTipRole:
        return copy ? plainToolTip(text(copy->copy.url)) : QVariant();
    case controlRole:
        if (!copy || copy->isKeeper)
            return QString();
        return copy->inReview ? localized("Remove %@ from review",
                                          {std::string(PathUtilities::lastComponent(copy->copy.url))})
                              : localized("Add %@ to review",
                                          {std::string(PathUtilities::lastComponent(copy->copy.url))});
    case Qt::CheckStateRole:
        // An invalid value, unlike Qt::Unchecked, says that there is no box at all. The same
        // condition stands in controlRole and flags, and the three must stay in step.
        if (!copy || copy->isKeeper)
            return {};
        return copy->inReview ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags DuplicateRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The suggested keeper has no box.
    const auto* copy = std::get_if<DuplicateRow::Copy>(&row(index.row()).value);
    // Neither case includes ItemIsSelectable, so rows can be current but not selected.
    return copy && !copy->isKeeper ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
}

} // namespace sorvik
