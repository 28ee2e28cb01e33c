/*
 * Answers what a view and assistive technologies ask of each suggestion row, and keeps which
 * candidates are open. New rows enter through setRows, which passes them to the base model with
 * isSameItem for matching and then prunes the open set to the candidates still listed. That set
 * goes by candidate identifier, so it survives a new order, while headers_ goes by row position
 * and is rebuilt whole in rowsReplaced. refreshReview and toggleExpanded deal with rows in place
 * and announce them with dataChanged.
 */
#include "Sorvik/Review/SuggestionRowModel.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

const SuggestionRow::Candidate* candidateOf(const SuggestionRow& row) {
    return std::get_if<SuggestionRow::Candidate>(&row.value);
}

// A recently used candidate in review reads as name, safety level, size, "Recently active" and "In
// review", joined by commas.
QString sentence(const SuggestionRow& row) {
    if (const auto* header = std::get_if<SuggestionRow::Header>(&row.value))
        return QStringList{text(title(header->group)), text(subtitle(header->group)),
                           itemCountText(header->count), DisplayFormat::bytes(header->bytes)}
            .join(", ");
    const auto& candidate = *candidateOf(row)->candidate;
    QStringList parts{text(candidate.name()), text(title(candidate.safetyLevel())),
                      DisplayFormat::bytes(candidate.allocatedBytes())};
    if (candidate.appearsActivelyUsed())
        parts << localized("Recently active");
    if (candidateOf(row)->inReview)
        parts << localized("In review");
    return parts.join(", ");
}

// The same header or candidate, whatever it shows of it.
bool isSameItem(const SuggestionRow& row, const SuggestionRow& other) {
    const auto* candidate = candidateOf(row);
    const auto* otherCandidate = candidateOf(other);
    // Identifiers alone decide, so a candidate whose tick or size changed still counts as the same
    // row.
    if (candidate && otherCandidate)
        return candidate->candidate->id() == otherCandidate->candidate->id();
    // A header and a candidate never match, and those tests come first because std::get throws on
    // a row of the other kind.
    return !candidate && !otherCandidate &&
           std::get<SuggestionRow::Header>(row.value).group ==
               std::get<SuggestionRow::Header>(other.value).group;
}

} // namespace

void SuggestionRowModel::setRows(std::vector<SuggestionRow> rows) {
    replaceRows(std::move(rows), isSameItem);
    std::set<std::string> kept;
    // The parameter `rows` hides the method of that name and has been moved from, so the new rows
    // are read through `this`.
    for (const auto& row : this->rows())
        if (const auto* candidate = candidateOf(row);
            candidate && expanded_.contains(candidate->candidate->id()))
            kept.insert(candidate->candidate->id());
    expanded_ = std::move(kept);
}

// Rows of header, candidate, candidate, header, candidate give 0, 0, 0, 3, 3: a candidate takes
// the last header above it. Candidates ahead of the first header would get 0.
void SuggestionRowModel::rowsReplaced() {
    headers_.assign(rows().size(), 0);
    int header = 0;
    for (std::size_t index = 0; index < rows().size(); ++index) {
        if (!candidateOf(rows()[index]))
            header = static_cast<int>(index);
        headers_[index] = header;
    }
}

void SuggestionRowModel::refreshReview(const std::function<bool(const std::string& path)>& inReview) {
    auto& rows = mutableRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        auto* candidate = std::get_if<SuggestionRow::Candidate>(&rows[index].value);
        if (!candidate)
            continue;
        const bool held = inReview(candidate->candidate->url());
        if (held == candidate->inReview)
            continue;
        candidate->inReview = held;
        const auto changed = this->index(static_cast<int>(index));
        emit dataChanged(changed, changed);
    }
}

bool SuggestionRowModel::isExpanded(int index) const {
    const auto* candidate = candidateOf(row(index));
    return candidate && expanded_.contains(candidate->candidate->id());
}

void SuggestionRowModel::toggleExpanded(int index) {
    const auto* candidate = candidateOf(row(index));
    if (!candidate)
        return;
    // erase returns how many identifiers it removed; 0 means the details were closed, so they are
    // opened.
    if (!expanded_.erase(candidate->candidate->id()))
        expanded_.insert(candidate->candidate->id());
    const auto changed = this->index(index);
    emit dataChanged(changed, changed);
    // Sent after the set has changed, so a height measured in answer to it already sees the new
    // state.
    emit heightsChanged();
}

int SuggestionRowModel::headerOf(int index) const {
    // at() throws for an index outside the rows; a negative one becomes a huge size_t and throws
    // as well.
    return headers_.at(static_cast<std::size_t>(index));
}

QVariant SuggestionRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& shown = row(index.row());
    const auto* candidate = candidateOf(shown);
    switch (role) {
    case Qt::DisplayRole:
        if (candidate)
            return text(candidate->candidate->name());
        return text(title(std::get<SuggestionRow::Header>(shown.value).group));
    case Qt::AccessibleTextRole:
        return sentence(shown);
    case Qt::AccessibleDescriptionRole:
        return candidate ? localized("Opens the details for this item") : QString();
    case Qt::ToolTipRole:
        return candidate ? localized("Click to inspect this item") : QVariant();
    case identifierRole:
        if (candidate)
            return "candidateRow." + text(candidate->candidate->name());
        return "groupHeader." +
               text(std::string(rawValue(std::get<SuggestionRow::Header>(shown.value).group)));
    case controlRole:
        if (!candidate)
            return QString();
        return candidate->inReview ? localized("Remove %@ from review", {candidate->candidate->name()})
                                   : localized("Add %@ to review", {candidate->candidate->name()});
    case controlIdentifierRole:
        return candidate ? "reviewToggle." + text(candidate->candidate->name()) : QString();
    case Qt::CheckStateRole:
        // A header answers with an invalid variant, not Unchecked, so Qt sees no checkbox on it.
        return candidate ? QVariant(candidate->inReview ? Qt::Checked : Qt::Unchecked) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags SuggestionRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A protected item's box shows its state but takes no tick.
    const auto* candidate = candidateOf(row(index.row()));
    if (candidate && candidate->candidate->safetyLevel() != SafetyLevel::protected_)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    // Neither answer for a valid index includes ItemIsSelectable, so Qt's selection passes these
    // rows by.
    return Qt::ItemIsEnabled;
}

} // namespace sorvik
