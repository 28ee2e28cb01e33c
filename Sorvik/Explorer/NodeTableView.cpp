/*
 * Shows the explorer's current folder as a sortable list and ties it to the rest of the window.
 * Controller signals bring in a new snapshot, selection, size mode or cleanup review; each is
 * handed to the model, and the column widths are fitted again where texts may have changed.
 * Selection runs both ways, so `following_` marks changes that come from the explorer and keeps
 * them from being reported back. In the same way `fitting_` marks widths set by the table itself,
 * so that just the user's own are remembered and saved.
 */
#include "Sorvik/Explorer/NodeTableView.hpp"

#include "Sorvik/Explorer/ExplorerKeys.hpp"
#include "Sorvik/Explorer/NodeTableHeader.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace sorvik {

NodeTableView::NodeTableView(const ExplorerContext& context, QWidget* parent)
    : NodeTableView(context, std::make_unique<SavedColumnWidths>(SavedColumnWidths::defaultPath()), parent) {}

NodeTableView::NodeTableView(const ExplorerContext& context, std::unique_ptr<SavedColumnWidths> widths,
                             QWidget* parent)
    : QTableView(parent), context_(context),
      model_([&cleanup = context.cleanup](const std::string& path) { return cleanup.containsPath(path); },
             [this](const FileNode& node) { return context_.stateNote(node); }),
      delegate_(this), saved_(std::move(widths)), widths_(saved_->load()) {
    setObjectName("explorerTable");
    setAccessibleName(localized("Items"));
    // Put in place before anything is set on the header below, since replacing it later would lose
    // those settings and connections.
    setHorizontalHeader(new NodeTableHeader(this)); // owned by the table
    // Setting the model also creates the selection model, so the connection to `selectionChanged`
    // further down must come after this.
    setModel(&model_);
    setItemDelegate(&delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One height for all rows, asked with an empty option and index; with the fixed mode, no row
    // is measured on its own.
    verticalHeader()->setDefaultSectionSize(delegate_.sizeHint({}, {}).height());

    auto* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(narrowestColumn);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The Name takes whatever width the other columns leave, which is why `fitColumns` sets no
    // width for it and `rememberWidth` passes it over.
    header->setSectionResizeMode(NodeTableModel::name, QHeaderView::Stretch);
    connect(header, &QHeaderView::sectionClicked, this, &NodeTableView::sortBy);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int width) { rememberWidth(section, width); });
    // Each resize restarts the timer, so dragging a column edge leads to one save after it comes
    // to rest rather than one per step.
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(saveDelayMilliseconds);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { saved_->save(widths_); });
    showSortIndicator();

    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openRow(model_.row(index.row()).node->id);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &NodeTableView::reportSelection);

    auto& explorer = context_.explorer;
    connect(&explorer, &ExplorerController::snapshotChanged, this, &NodeTableView::takeSnapshot);
    connect(&explorer, &ExplorerController::selectedIDChanged, this, &NodeTableView::followSelection);
    connect(&context_.settings, &SettingsStore::settingsChanged, this, [this] {
        model_.setSizeMode(context_.settings.settings().sizeMode);
        fitColumns();
    });
    connect(&context_.cleanup, &CleanupController::requestsChanged, this, [this] { model_.reviewChanged(); });
    // The signals tell of later changes alone, so the present state is fetched here. The size mode
    // goes first, so that the columns are measured with the figures they will show.
    model_.setSizeMode(context_.settings.settings().sizeMode);
    takeSnapshot();
}

// A width changed less than the delay ago is still waiting for the timer, which will not fire any
// more.
NodeTableView::~NodeTableView() {
    if (saveTimer_.isActive())
        saved_->save(widths_);
}

std::optional<NodeID> NodeTableView::selection() const {
    const auto rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return model_.row(rows.front().row()).node->id;
}

void NodeTableView::takeSnapshot() {
    // Covers the swap of rows as well as the selection that follows, so that a selection change on
    // the way is not taken for the user's choice.
    const QScopedValueRollback following(following_, true);
    const auto& snapshot = context_.explorer.snapshot();
    // The model keeps this pointer and reads the controller's snapshot in place; a missing one
    // clears the table.
    model_.setSnapshot(snapshot ? &*snapshot : nullptr);
    fitColumns();
    followSelection();
}

namespace {

// The columns that give way to the Name; Size and Items keep their figures whole.
bool givesWay(NodeTableModel::Column column) {
    return column == NodeTableModel::category || column == NodeTableModel::safety ||
           column == NodeTableModel::modified || column == NodeTableModel::share;
}

} // namespace

void NodeTableView::fitColumns() {
    // `resizeSection` emits `sectionResized`, and without this flag each fitted width would be
    // stored as one the user set.
    const QScopedValueRollback fitting(fitting_, true);
    // The width a column would like and the two floors it may be cut to, one for each round of
    // giving way.
    struct Fit {
        NodeTableModel::Column column;
        int width;
        int shortest;
        int least;
    };
    std::vector<Fit> fits;
    // The Name asks for its names whole, beside what a note cut short keeps, up to its ideal width;
    // a note takes the room the Name is given beyond.
    const int names =
        widestCell(NodeTableModel::name, horizontalHeader()->sectionSizeHint(NodeTableModel::name),
                   &NodeTableDelegate::wholeNameWidth);
    const int name = std::min(names, NodeTableModel::idealWidth(NodeTableModel::name));
    int wanted = name;
    for (int section = 0; section < NodeTableModel::columns; ++section) {
        const auto column = static_cast<NodeTableModel::Column>(section);
        if (column == NodeTableModel::name)
            continue;
        // A width the user set holds.
        if (const auto set = widths_.find(NodeTableModel::identifier(column)); set != widths_.end()) {
            // All three values alike leave nothing to cut: at 200, both rounds could take 200 -
            // 200 = 0.
            fits.push_back({column, set->second, set->second, set->second});
        } else if (givesWay(column)) {
            // Both floors are raised to the widest of the measured cells. The first starts from
            // the Items minimum of 50, the smallest in the table; the second from the header's
            // smallest section.
            fits.push_back({column, contentWidth(column),
                            widestCell(column, NodeTableModel::minimumWidth(NodeTableModel::items),
                                       &NodeTableDelegate::shortestWidth),
                            widestCell(column, narrowestColumn, &NodeTableDelegate::leastWidth)});
        } else {
            const int width = contentWidth(column);
            fits.push_back({column, width, width, width});
        }
        wanted += fits.back().width;
    }
    // Negative when there is room to spare; the clamps below then cut nothing and the Name
    // stretches over the rest.
    int excess = wanted - viewport()->width();
    const auto giveWay = [&](std::initializer_list<NodeTableModel::Column> columns, int Fit::*floor) {
        for (const auto column : columns) {
            // The result is used unchecked: the loop above has made an entry for each column but
            // the Name, so the Name must not be put in these lists.
            auto& fit = *std::ranges::find(fits, column, &Fit::column);
            // With the Name at 280 and the others at 650, a viewport of 800 leaves an excess of
            // 130. Category may go from 150 to 100 and takes 50, Safety from 140 to 90 takes
            // another 50, and Modified gives the last 30 of its 110. Share, last in the list,
            // stays as it is.
            const int cut = std::clamp(excess, 0, fit.width - std::min(fit.*floor, fit.width));
            fit.width -= cut;
            excess -= cut;
        }
    };
    // Short of room, the others give way before the Name does, the most wordy first; then the Name,
    // down to a readable width, or to what shows its names whole where they are shorter; then the
    // others again, as far as they can still say something: the Share bar first, which shows a share
    // at any length, then the Category's words, before the Safety badge keeps only its symbol.
    giveWay(
        {NodeTableModel::category, NodeTableModel::safety, NodeTableModel::modified, NodeTableModel::share},
        &Fit::shortest);
    // The Name's part is just subtracted from the excess. Its section shrinks by itself once the
    // others have their widths.
    excess -= std::clamp(excess, 0, name - std::min(names, readableNameWidth()));
    giveWay(
        {NodeTableModel::share, NodeTableModel::category, NodeTableModel::safety, NodeTableModel::modified},
        &Fit::least);
    for (const auto& fit : fits)
        horizontalHeader()->resizeSection(fit.column, fit.width);
}

int NodeTableView::contentWidth(NodeTableModel::Column column) const {
    // The title with room for the sort indicator.
    int width = horizontalHeader()->sectionSizeHint(column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Only the first rows in the order shown are measured, which bounds the work in large folders;
    // a longer text further down may be elided.
    const int rows = std::min(model_.rowCount(), measuredRows);
    for (int row = 0; row < rows; ++row)
        width = std::max(width, delegate_.sizeHint(option, model_.index(row, column)).width());
    return std::max(width, NodeTableModel::minimumWidth(column));
}

// `cellWidth` picks which of the delegate's measures is asked of each cell. With no rows, the
// result is `floor`.
int NodeTableView::widestCell(NodeTableModel::Column column, int floor, CellWidth cellWidth) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = floor;
    const int rows = std::min(model_.rowCount(), measuredRows);
    for (int row = 0; row < rows; ++row)
        width = std::max(width, (delegate_.*cellWidth)(option, model_.index(row, column)));
    return width;
}

int NodeTableView::readableNameWidth() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return NodeTableDelegate::readableNameWidth(option, readableCharacters);
}

void NodeTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // After the base class, so that the viewport already has its new width when the excess is
    // worked out.
    fitColumns();
}

void NodeTableView::rememberWidth(int section, int width) {
    // Widths set by `fitColumns` and by the Name's stretching are not the user's. Any other is
    // kept, and from then on `fitColumns` holds the column at it.
    if (fitting_ || section == NodeTableModel::name)
        return;
    widths_[NodeTableModel::identifier(static_cast<NodeTableModel::Column>(section))] = width;
    saveTimer_.start();
}

void NodeTableView::followSelection() {
    const QScopedValueRollback following(following_, true);
    const auto& id = context_.explorer.selectedID();
    const auto row = id ? model_.rowOf(*id) : std::nullopt;
    // Nothing is selected in the explorer, or its node is not a row of this folder.
    if (!row) {
        clearSelection();
        return;
    }
    // A click in the table comes back here through the explorer; stopping keeps the list from
    // scrolling under the pointer.
    if (selection() == id)
        return;
    const auto index = model_.index(*row, NodeTableModel::name);
    // Moves the current cell along with the selection, so that the arrow keys go on from the
    // selected row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void NodeTableView::reportSelection() {
    if (!following_)
        context_.actions.selectNode(selection());
}

void NodeTableView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The table takes the explorer's selection as its own, and reports it like any other change.
    if (const auto id = context_.explorer.selectedID())
        context_.actions.selectNode(id);
}

// The id is taken by value, as focusing a folder may replace the snapshot it was read from. The
// node must be both a row here and in the scan's tree. A container becomes the focused folder;
// anything else is selected and shown in the inspector.
void NodeTableView::openRow(NodeID id) {
    if (!model_.rowOf(id))
        return;
    const auto node = context_.scan.tree() ? context_.scan.tree()->node(id) : std::nullopt;
    if (!node)
        return;
    if (node->isContainer()) {
        context_.focus(id);
        return;
    }
    context_.actions.selectNode(id);
    context_.actions.setShowInspector(true);
}

bool NodeTableView::event(QEvent* event) {
    // Going up wins over the window's shortcuts while the list has focus, as on the map.
    if (event->type() == QEvent::ShortcutOverride && ExplorerKeys::goesUp(static_cast<QKeyEvent&>(*event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which then
        // reaches `keyPressEvent` instead of a shortcut.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void NodeTableView::keyPressEvent(QKeyEvent* event) {
    if (!ExplorerKeys::goesUp(*event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    context_.goUp();
    event->accept();
}

void NodeTableView::contextMenuEvent(QContextMenuEvent* event) {
    // The viewport's event, in its coordinates.
    const auto index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // Held in a member because `popup` returns at once; a local menu would be destroyed before the
    // user could choose. The next request replaces it.
    menu_ = std::make_unique<NodeContextMenu>(context_, model_.row(index.row()).node->id, this);
    if (!menu_->isEmpty())
        menu_->popup(event->globalPos());
}

void NodeTableView::sortBy(int section) {
    const auto column = static_cast<NodeTableModel::Column>(section);
    if (!NodeTableModel::isSortable(column)) {
        // The header has already moved its arrow to the clicked section, so it is put back on the
        // column that sorts.
        showSortIndicator();
        return;
    }
    // Relies on the model having at least one key; it starts with one, and `sort` puts one in
    // front. Starting from size descending, a click on Size turns it ascending, while a click on
    // Name sorts by name ascending with size behind it.
    const auto& first = model_.sortOrder().front();
    // A new column sorts ascending; the column that sorts already turns around.
    const auto order = first.column != column              ? Qt::AscendingOrder
                       : first.order == Qt::AscendingOrder ? Qt::DescendingOrder
                                                           : Qt::AscendingOrder;
    model_.sort(section, order);
    showSortIndicator();
    // The selection has moved with its node, perhaps out of sight.
    if (const auto id = selection())
        if (const auto row = model_.rowOf(*id))
            scrollTo(model_.index(*row, NodeTableModel::name));
}

void NodeTableView::showSortIndicator() {
    const auto& first = model_.sortOrder().front();
    // Setting the indicator would emit `sortIndicatorChanged`; blocked, since this reflects the
    // model's order and asks for no new sort.
    const QSignalBlocker blocker(horizontalHeader());
    horizontalHeader()->setSortIndicator(first.column, first.order);
}

} // namespace sorvik
