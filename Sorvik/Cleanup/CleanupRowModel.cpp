/*
 * Answers a view's questions about rows held as variants: small functions turn a row into its
 * name, spoken sentence, path or control title, and data picks among them by role. New rows come
 * in whole through setRows, where isSameItem tells the base model which old and new rows stand for
 * the same thing. One test, highRiskToggle, decides the toggle's title, check state and checkable
 * flag, so these cannot disagree. Answers are worked out from the row at each request and not
 * stored.
 */
#include "Sorvik/Cleanup/CleanupRowModel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/CleanupEntryStatus.hpp"

#include <optional>
#include <type_traits>

namespace sorvik {

namespace {

// Joins several lambdas into one visitor. With no generic lambda among them, a kind of row that
// none accepts stops the build instead of being passed over.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString name(const CleanupRow& row) {
    return std::visit(
        Overloaded{
            [](const CleanupRow::Heading& heading) { return heading.text; },
            [](const CleanupRow::Planned& planned) { return text(planned.item.request.candidate().name()); },
            [](const CleanupRow::Skipped& skipped) { return text(skipped.item.request.candidate().name()); },
            [](const CleanupRow::Entry& entry) { return text(entry.entry.displayName()); },
            [](const CleanupRow::PlannedSkip& skip) { return text(skip.item.request.candidate().name()); },
        },
        row.value);
}

// What a listener hears for the row: its parts in reading order.
QString sentence(const CleanupRow& row) {
    // Drops empty parts so that no stray comma is left: an entry without a message passes an empty
    // string, which is taken out here. Null and empty strings compare equal in Qt, so both go.
    const auto joined = [](QStringList parts) {
        parts.removeAll(QString());
        return parts.join(", ");
    };
    return std::visit(
        Overloaded{
            [](const CleanupRow::Heading& heading) { return heading.text; },
            [&](const CleanupRow::Planned& planned) {
                const auto& candidate = planned.item.request.candidate();
                QStringList parts{text(candidate.name()), text(title(candidate.safetyLevel())),
                                  DisplayFormat::bytes(candidate.allocatedBytes())};
                for (const auto& warning : planned.item.warnings)
                    parts << text(warning);
                return joined(parts);
            },
            [&](const CleanupRow::Skipped& skipped) {
                const auto& candidate = skipped.item.request.candidate();
                return joined({text(candidate.name()), text(candidate.url()),
                               DisplayFormat::bytes(candidate.allocatedBytes()),
                               text(skipped.item.reason.message())});
            },
            [&](const CleanupRow::Entry& entry) {
                return joined({text(entry.entry.displayName()), text(title(entry.entry.status)),
                               DisplayFormat::bytes(entry.entry.allocatedBytes),
                               text(entry.entry.originalPath), entry.message.value_or(QString())});
            },
            [&](const CleanupRow::PlannedSkip& skip) {
                return joined({text(skip.item.request.candidate().name()), text(skip.item.reason.message())});
            },
        },
        row.value);
}

// Headings alone have no path, and data then gives no tooltip.
std::optional<std::string> path(const CleanupRow& row) {
    if (const auto* planned = std::get_if<CleanupRow::Planned>(&row.value))
        return planned->item.request.candidate().url();
    if (const auto* skipped = std::get_if<CleanupRow::Skipped>(&row.value))
        return skipped->item.request.candidate().url();
    if (const auto* entry = std::get_if<CleanupRow::Entry>(&row.value))
        return entry->entry.originalPath;
    if (const auto* skip = std::get_if<CleanupRow::PlannedSkip>(&row.value))
        return skip->item.request.candidate().url();
    return std::nullopt;
}

// The skipped high-risk item whose box confirms it; none for other rows.
const CleanupRow::Skipped* highRiskToggle(const CleanupRow& row) {
    // The pointer leads into the row passed in, so it must not outlive that row.
    const auto* skipped = std::get_if<CleanupRow::Skipped>(&row.value);
    return skipped && skipped->item.reason.which() == CleanupSkipReason::Case::highRiskNotConfirmed ? skipped
                                                                                                    : nullptr;
}

// Follows the same conditions as the delegate's controlRect, so that a row with a title here has a
// rectangle there. A kind of control added to one needs adding to the other.
QString control(const CleanupRow& row) {
    if (const auto* planned = std::get_if<CleanupRow::Planned>(&row.value))
        return localized("Remove %@ from review", {planned->item.request.candidate().name()});
    if (highRiskToggle(row))
        return localized("I understand this item is high risk and still want it moved to the Trash.");
    if (const auto* entry = std::get_if<CleanupRow::Entry>(&row.value); entry && entry->entry.canRestore())
        return localized("Put Back");
    return {};
}

// Whether both rows show the same heading, item or entry, whatever else they show of it.
bool isSameItem(const CleanupRow& row, const CleanupRow& other) {
    // Must come first, because std::get below throws when the other row holds another kind. It
    // also makes an item that goes from planned to skipped count as a different row.
    if (row.value.index() != other.value.index())
        return false;
    return std::visit(
        [&](const auto& mine) {
            using T = std::decay_t<decltype(mine)>;
            const auto& theirs = std::get<T>(other.value);
            // An entry is known by its id alone, so it stays the same row when its status or
            // message changes. A heading has only its text to go by, and a new text makes it a new
            // row.
            if constexpr (std::is_same_v<T, CleanupRow::Heading>)
                return mine.text == theirs.text;
            else if constexpr (std::is_same_v<T, CleanupRow::Entry>)
                return mine.entry.id == theirs.entry.id;
            else
                return mine.item.id() == theirs.item.id();
        },
        row.value);
}

} // namespace

// Expects the complete new list, not a change to it.
void CleanupRowModel::setRows(std::vector<CleanupRow> rows) {
    replaceRows(std::move(rows), isSameItem);
}

QVariant CleanupRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& shown = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return name(shown);
    case Qt::AccessibleTextRole:
        return sentence(shown);
    // The paragraph tag makes Qt treat the tooltip as rich text, which it wraps, so a long path
    // need not run on in one line.
    case Qt::ToolTipRole:
        // Paths come from disk: escaped, so that a name is never read as markup.
        if (const auto full = path(shown))
            return "<p>" + text(*full).toHtmlEscaped() + "</p>";
        return {};
    case controlRole:
        return control(shown);
    // Built from the name alone, so two planned items of the same name share an identifier. Other
    // rows give an empty string, not an invalid value.
    case identifierRole:
        if (const auto* planned = std::get_if<CleanupRow::Planned>(&shown.value))
            return "plannedItem." + text(planned->item.request.candidate().name());
        return QString();
    // Other rows get an invalid value and not Unchecked, because Qt's views take a check state as
    // a sign that the item has a box.
    case Qt::CheckStateRole:
        if (const auto* skipped = highRiskToggle(shown))
            return skipped->confirmed ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

// A heading gets no flags, so views pass over it when the keyboard moves the current row. Other
// rows are enabled but not selectable.
Qt::ItemFlags CleanupRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || std::holds_alternative<CleanupRow::Heading>(row(index.row()).value))
        return Qt::NoItemFlags;
    return highRiskToggle(row(index.row())) ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
}

} // namespace sorvik
