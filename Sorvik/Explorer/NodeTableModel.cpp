/*
 * Turns a snapshot's rows into table cells and keeps them sorted. A new snapshot fills four stores
 * in the snapshot's own order: the prepared rows, their scan notes, the sort keys as numbers, and
 * one string of all names run together. Sorting leaves these stores in place and rewrites
 * `order_`, the list of positions through which a shown row number is looked up. A change of sort
 * order, or a snapshot with an unchanged row count, runs inside `reorder`, which carries
 * persistent indexes over by node id. The size mode alters figures and shares but not the order.
 */
#include "Sorvik/Explorer/NodeTableModel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/FileCategory.hpp"

#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace sorvik {

namespace {

// The title is a text that `headerData` passes through `localized`; the identifier goes out as it
// stands, since the view files its saved widths under it.
struct ColumnInfo {
    const char* title;
    const char* identifier;
    int minimumWidth;
    int idealWidth;
};

// The entries must stand in the order of the Column enum, whose value is the index: `size` is 1
// and finds the widths 70 and 90 here. Swapping two lines would swap titles, widths and saved
// identifiers with no error from the compiler.
constexpr std::array<ColumnInfo, NodeTableModel::columns> columnInfo{{
    {"Name", "name", 180, 280},
    {"Size", "size", 70, 90},
    {"Share", "share", 60, 90},
    {"Category", "category", 100, 150},
    {"Safety", "safety", 90, 140},
    {"Modified", "modified", 80, 110},
    {"Items", "items", 50, 70},
}};

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// Packs up to eight bytes, the first one highest, so that comparing two numbers compares the names
// byte by byte. Shorter names are filled up with zeros: "ab" gives 0x6162000000000000, which lies
// below "abc" at 0x6162630000000000. The bytes are unsigned, so those above 0x7F sort after ASCII.
std::uint64_t prefixOf(std::string_view name) {
    std::array<unsigned char, 8> bytes{};
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes;
    // the result then stays 0.
    if (!name.empty())
        std::memcpy(bytes.data(), name.data(), std::min(name.size(), bytes.size()));
    std::uint64_t prefix = 0;
    for (const auto byte : bytes)
        prefix = prefix << 8 | byte;
    return prefix;
}

// Maps a signed number onto an unsigned one of the same order.
std::uint64_t orderedBits(std::int64_t value) {
    // Flipping the sign bit lifts the negatives below the rest: -1 becomes 0x7FFFFFFFFFFFFFFF and
    // 0 becomes 0x8000000000000000.
    return std::bit_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << 63);
}

// Maps a number onto an unsigned one of the same order; both zeros compare equal, so they map alike.
std::uint64_t orderedBits(double value) {
    // As raw bits, negative doubles lie above positive ones and grow as the number falls. Setting
    // the top bit of positives and inverting negatives whole mends both: 1.0 gives
    // 0xBFF0000000000000, -1.0 gives 0x400FFFFFFFFFFFFF and -2.0 the smaller 0x3FFFFFFFFFFFFFFF.
    const auto bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
    return bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
}

// A node's newest date wins over its own modification date; with neither, the cell shows a dash.
std::optional<Date> shownDate(const FileNode& node) {
    return node.newestModifiedAt ? node.newestModifiedAt : node.modifiedAt;
}

} // namespace

// `inReview` must hold a function, as `data` calls it untested; `notes` may be empty, which
// `setSnapshot` checks before each call.
NodeTableModel::NodeTableModel(ReviewCheck inReview, NoteLookup notes, QObject* parent)
    : QAbstractTableModel(parent), inReview_(std::move(inReview)), noteLookup_(std::move(notes)) {
    // Display names compare as plain text, byte by byte in UTF-8, which is code-point order.
    std::vector<std::pair<std::string, FileCategory>> names;
    for (const auto category : fileCategoryTable.allCases())
        names.emplace_back(displayName(category), category);
    std::ranges::stable_sort(names, {}, &std::pair<std::string, FileCategory>::first);
    // The table is indexed by the category's enum value, so these values must stay below the 32
    // places of `categoryRank_`. Sorting by category then compares one small number per row
    // instead of two display names.
    for (std::size_t rank = 0; rank < names.size(); ++rank)
        categoryRank_[static_cast<std::size_t>(names[rank].second)] = static_cast<std::uint8_t>(rank);
}

int NodeTableModel::minimumWidth(Column column) {
    return columnInfo[static_cast<std::size_t>(column)].minimumWidth;
}

std::string NodeTableModel::identifier(Column column) {
    return columnInfo[static_cast<std::size_t>(column)].identifier;
}

int NodeTableModel::idealWidth(Column column) {
    return columnInfo[static_cast<std::size_t>(column)].idealWidth;
}

void NodeTableModel::setSnapshot(const ExplorerSnapshot* snapshot) {
    // The whole swap is one step, so that it can run either inside `reorder` or inside a model
    // reset. It has to end with `sortRows`, because until then `order_` still describes the old
    // rows.
    const auto take = [&] {
        snapshot_ = snapshot;
        rows_.clear();
        notes_.clear();
        keys_.clear();
        names_.clear();
        if (snapshot) {
            rows_.reserve(snapshot->rows.size());
            notes_.reserve(snapshot->rows.size());
            keys_.reserve(snapshot->rows.size());
            for (const auto& node : snapshot->rows) {
                const auto& made = rows_.emplace_back(ExplorerRow::make(node, snapshot->effectiveSafety));
                notes_.push_back(noteLookup_ ? noteLookup_(node) : std::nullopt);
                // The name's offset is the length of `names_` before this name is appended below,
                // so the append must come after the key. With "docs" and "src", the second name
                // gets offset 4 and length 3.
                keys_.push_back({node.id, made.size(), made.modifiedSortKey(), made.itemCount(),
                                 categoryRank_[static_cast<std::size_t>(node.compactClassification.category)],
                                 made.safetyRank(), prefixOf(node.name),
                                 static_cast<std::uint32_t>(names_.size()),
                                 static_cast<std::uint32_t>(node.name.size())});
                names_ += node.name;
            }
        }
        // At least 1, so that an empty folder does not lead to a division by zero in the shares.
        total_ = snapshot ? std::max<std::int64_t>(snapshot->focus.size(mode_), 1) : 1;
        sortRows();
    };
    // A layout change keeps the row count; other rows are other rows.
    if ((snapshot ? snapshot->rows.size() : 0) == order_.size()) {
        // Here `order_` still has the old row count. Going from no rows to no rows also takes this
        // path.
        reorder(take);
        return;
    }
    beginResetModel();
    take();
    endResetModel();
}

void NodeTableModel::setSizeMode(SizeMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    total_ = snapshot_ ? std::max<std::int64_t>(snapshot_->focus.size(mode_), 1) : 1;
    // Size and Share are neighbours in the enum, so one rectangle of indexes covers both columns.
    if (!rows_.empty())
        emit dataChanged(index(0, size), index(rowCount() - 1, share));
}

void NodeTableModel::reviewChanged() {
    if (!rows_.empty())
        emit dataChanged(index(0, name), index(rowCount() - 1, name), {inReviewRole, Qt::AccessibleTextRole});
}

void NodeTableModel::setSortOrder(std::vector<SortKey> order) {
    if (order == sortOrder_)
        return;
    reorder([&] {
        sortOrder_ = std::move(order);
        sortRows();
    });
}

void NodeTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columns || !isSortable(static_cast<Column>(column)))
        return;
    auto keys = sortOrder_;
    // The column's earlier key is taken out first, so a column stands in the list once. From size
    // descending, sorting by name ascending gives name, size; sorting by size ascending after that
    // gives size, name.
    std::erase_if(keys, [&](const SortKey& key) { return key.column == column; });
    keys.insert(keys.begin(), {static_cast<Column>(column), order});
    setSortOrder(std::move(keys));
}

void NodeTableModel::reorder(const std::function<void()>& change) {
    // Announced before the persistent indexes are listed, because a selection model may create
    // further ones in answer to this signal, and those have to be moved too.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto persistent = persistentIndexList();
    std::vector<std::optional<NodeID>> ids;
    ids.reserve(static_cast<std::size_t>(persistent.size()));
    // The ids must be gathered before the change, while `order_` and `keys_` still describe the
    // old rows. They come from `keys_` because the old rows may point at nodes that no longer
    // exist.
    for (const auto& old : persistent)
        ids.push_back(old.isValid() ? std::optional(keys_[order_[static_cast<std::size_t>(old.row())]].id)
                                    : std::nullopt);

    change();

    // Each id's new row, built once so that a persistent index is found without a scan of the
    // rows; left empty where there is nothing to move.
    std::unordered_map<NodeID, int> positions;
    if (!persistent.isEmpty())
        for (int index = 0; index < rowCount(); ++index)
            positions.emplace(keys_[order_[static_cast<std::size_t>(index)]].id, index);
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        const auto found = ids[static_cast<std::size_t>(i)]
                               ? positions.find(*ids[static_cast<std::size_t>(i)])
                               : positions.end();
        // A node that is no longer among the rows gives an invalid index, and so drops out of the
        // view's selection.
        moved.push_back(found == positions.end() ? QModelIndex()
                                                 : index(found->second, persistent[i].column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::uint64_t NodeTableModel::packedKey(std::uint32_t row, Column column, std::uint32_t part) const {
    const auto& keys = keys_[row];
    switch (column) {
    case name:
        return part == 0 ? keys.namePrefix : namePart(keys, part);
    case size:
        return orderedBits(keys.size);
    case category:
        return keys.category;
    case safety:
        return keys.safety;
    case modified:
        return orderedBits(keys.modified);
    case items:
        return orderedBits(keys.items);
    // Share has no sort value: all rows get 0, tie, and pass on to the next key.
    case share:
        break;
    }
    return 0;
}

std::uint64_t NodeTableModel::namePart(const Keys& keys, std::uint32_t part) const {
    // A name of ten bytes gives its last two for part 1 and 0 for part 2. The substring stops at
    // the name's own length, as the next row's name follows directly in `names_`.
    const auto from = std::size_t{part} * 8;
    return prefixOf(from < keys.nameLength
                        ? std::string_view(names_).substr(keys.nameOffset + from, keys.nameLength - from)
                        : std::string_view());
}

void NodeTableModel::sortRows() {
    // Rows are sorted by their keys packed as numbers beside them, a key at a time: rows alike in
    // one key are sorted again by the next, and names eight bytes at a time, so no comparison reads
    // a row's record. Ties fall to the snapshot's order, which rows equal in every key keep.
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t key;
        std::uint32_t part;
    };
    std::vector<std::pair<std::uint64_t, std::uint32_t>> packed(rows_.size());
    for (std::uint32_t row = 0; row < packed.size(); ++row)
        packed[row].second = row;
    std::vector<Run> runs;
    // Without sort keys, or with fewer than two rows, nothing is compared and the snapshot's order
    // stands.
    if (!sortOrder_.empty() && packed.size() > 1)
        runs.push_back({0, packed.size(), 0, 0});
    while (!runs.empty()) {
        const auto run = runs.back();
        runs.pop_back();
        const auto& key = sortOrder_[run.key];
        const auto begin = packed.begin() + static_cast<std::ptrdiff_t>(run.begin);
        const auto end = packed.begin() + static_cast<std::ptrdiff_t>(run.end);
        for (auto it = begin; it != end; ++it) {
            const auto value = packedKey(it->second, key.column, run.part);
            // Descending order inverts the value rather than the comparison, so the row number
            // beside it still ascends. Sizes 5, 9, 5 in descending order give rows 1, 0, 2.
            it->first = key.order == Qt::AscendingOrder ? value : ~value;
        }
        // Pairs compare by value and then by row number, so equal values keep the snapshot's order
        // without a stable sort.
        std::sort(begin, end);
        for (auto tie = begin; tie != end;) {
            const auto tieEnd =
                std::find_if(tie, end, [&](const auto& entry) { return entry.first != tie->first; });
            if (tieEnd - tie > 1) {
                const auto from = static_cast<std::size_t>(tie - packed.begin());
                const auto to = static_cast<std::size_t>(tieEnd - packed.begin());
                // "Report 2023" and "Report 2024" tie on "Report 2"; as both have 11 bytes, more
                // than 8, part 1 goes on to compare "023" with "024". Once no name in the tie
                // reaches further, the names are equal and the next key decides, which also bounds
                // the number of rounds.
                const bool longer = key.column == name && std::any_of(tie, tieEnd, [&](const auto& entry) {
                                        return keys_[entry.second].nameLength > (run.part + 1) * 8;
                                    });
                if (longer)
                    runs.push_back({from, to, run.key, run.part + 1});
                else if (run.key + 1 < sortOrder_.size())
                    runs.push_back({from, to, run.key + 1, 0});
            }
            tie = tieEnd;
        }
    }
    // What remains beside the values is the row numbers in sorted order.
    order_.resize(packed.size());
    std::ranges::transform(packed, order_.begin(), &std::pair<std::uint64_t, std::uint32_t>::second);
}

// Walks the rows in the order shown, so the result is a view row rather than a position in
// `rows_`. The time grows with the row count.
std::optional<int> NodeTableModel::rowOf(NodeID id) const {
    for (std::size_t index = 0; index < order_.size(); ++index)
        if (keys_[order_[index]].id == id)
            return static_cast<int>(index);
    return std::nullopt;
}

int NodeTableModel::percent(const ExplorerRow& row) const {
    return static_cast<int>(
        std::floor(static_cast<double>(sizeInMode(*row.node)) / static_cast<double>(total_) * 100));
}

int NodeTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int NodeTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

const std::optional<ScanStateNote>& NodeTableModel::note(int index) const {
    return notes_[order_[static_cast<std::size_t>(index)]];
}

// The text is made anew at each call from the node in the snapshot, so the snapshot must outlive
// its use here.
QVariant NodeTableModel::display(const ExplorerRow& row, const std::optional<ScanStateNote>& note,
                                 Column column) const {
    const auto& node = *row.node;
    switch (column) {
    case name:
        return text(node.name);
    case size:
        // A node with a note was not read whole, so the size found so far is given as a lower
        // bound.
        if (note)
            return DisplayFormat::lowerBound(DisplayFormat::bytes(sizeInMode(node)));
        return DisplayFormat::bytes(sizeInMode(node));
    case share:
        return {};
    case category:
        return text(displayName(node.compactClassification.category));
    case safety:
        return text(title(row.safety));
    case modified:
        if (const auto date = shownDate(node))
            return text(DateFormatting::abbreviated(*date));
        return QStringLiteral("—");
    case items:
        return note ? note->count(node.fileCount) : DisplayFormat::count(node.fileCount);
    }
    return {};
}

QVariant NodeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns)
        return {};
    const auto& shown = row(index.row());
    const auto& shownNote = note(index.row());
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return display(shown, shownNote, column);
    case Qt::AccessibleTextRole: {
        // The Share cell has no display text, so a screen reader is given the percentage instead.
        if (column == share)
            return localized("%lld percent", {static_cast<long long>(percent(shown))});
        if (column != name)
            return display(shown, shownNote, column);
        QStringList parts{text(shown.node->name)};
        if (shownNote)
            parts << shownNote->line();
        if (inReview_(shown.node->path()))
            parts << localized("In cleanup review");
        return parts.join(", ");
    }
    case Qt::ToolTipRole: {
        if (column != name)
            return {};
        QStringList lines{text(shown.node->name)};
        if (shownNote)
            lines << shownNote->line();
        if (inReview_(shown.node->path()))
            lines << localized("In cleanup review");
        return plainToolTip(lines.join('\n'));
    }
    case stateNoteRole:
        return shownNote ? shownNote->line() : QString();
    case Qt::TextAlignmentRole:
        return column == size || column == items ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case nodeIDRole:
        return shown.node->id.rawValue;
    case categoryRole:
        return static_cast<int>(shown.node->compactClassification.category);
    case safetyRole:
        return static_cast<int>(shown.safety);
    case fractionRole:
        // Clamped, so that the fraction stays between 0 and 1 whatever the two sizes are.
        return std::clamp(static_cast<double>(sizeInMode(*shown.node)) / static_cast<double>(total_), 0.0,
                          1.0);
    case inReviewRole:
        return inReview_(shown.node->path());
    default:
        return {};
    }
}

QVariant NodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns)
        return {};
    // The tooltip holds a title the header cuts short.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return localized(columnInfo[static_cast<std::size_t>(section)].title);
    return {};
}

Qt::ItemFlags NodeTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace sorvik
