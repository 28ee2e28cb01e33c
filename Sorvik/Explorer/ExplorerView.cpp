/*
 * Keeps one body on screen and swaps it as the explorer's state changes. wanted() derives the
 * content from the snapshot, search text, mode and scan phase, and follow() rebuilds only when
 * that differs from what is built. Apart from this, refresh() asks the application's actions to
 * bring the explorer and inspector up to date, after a new tree revision, search text or size mode
 * and whenever the view is shown. The header and divider sit above the body for as long as the
 * content needs a snapshot.
 */
#include "Sorvik/Explorer/ExplorerView.hpp"

#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "Sorvik/Explorer/SearchResultsList.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QProgressBar>

namespace sorvik {

namespace {

// The old content may be the sender of the signal that replaced it (a picked search result), so it
// goes once control is back in the event loop.
void retire(std::unique_ptr<QWidget> widget) {
    // There is no old body the first time follow() runs.
    if (!widget)
        return;
    // Hidden at once, because the deletion waits and the old content would otherwise stay visible
    // beside the new.
    widget->hide();
    widget.release()->deleteLater();
}

} // namespace

ExplorerView::ExplorerView(const ExplorerContext& context, bool reduceMotion, QWidget* parent)
    : QWidget(parent), context_(context), reduceMotion_(reduceMotion) {
    setObjectName("screen.explorer");
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(0);
    setLayout(&column_);

    auto& explorer = context_.explorer;
    connect(&explorer, &ExplorerController::snapshotChanged, this, &ExplorerView::follow);
    connect(&explorer, &ExplorerController::modeChanged, this, &ExplorerView::follow);
    connect(&context_.scan, &ScanController::phaseChanged, this, &ExplorerView::follow);
    // follow() puts the right body in place before the data is refreshed. Going from one search
    // text to another leaves the content kind as it is, so follow() does nothing then and
    // refresh() is still needed.
    connect(&explorer, &ExplorerController::searchTextChanged, this, [this] {
        follow();
        refresh();
    });
    connect(&context_.scan, &ScanController::treeRevisionChanged, this, &ExplorerView::refresh);
    // The size mode last seen, shared with the handler so that it lives as long as the connection.
    // settingsChanged does not say which setting changed, and comparing with this value skips the
    // refresh when it was another one.
    auto sizeMode = std::make_shared<SizeMode>(context_.settings.settings().sizeMode);
    connect(&context_.settings, &SettingsStore::settingsChanged, this, [this, sizeMode] {
        if (*sizeMode == context_.settings.settings().sizeMode)
            return;
        *sizeMode = context_.settings.settings().sizeMode;
        refresh();
    });
    follow();
}

// Makes up for the refreshes skipped while the view was hidden.
void ExplorerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void ExplorerView::refresh() {
    if (isVisible())
        context_.actions.refreshExplorerAndInspector();
}

// A snapshot outranks the scan phase, so a scan running over an existing snapshot does not bring
// back the waiting screen. Search text in turn outranks the mode: with text entered, both map and
// list give way to the results.
ExplorerView::Content ExplorerView::wanted() const {
    const auto& explorer = context_.explorer;
    if (explorer.snapshot()) {
        if (!explorer.searchText().isEmpty())
            return Content::searchResults;
        return explorer.mode() == ExplorerMode::list ? Content::table : Content::map;
    }
    return context_.scan.phase().isScanning() ? Content::waiting : Content::empty;
}

void ExplorerView::follow() {
    const auto next = wanted();
    // built_ lets the first call through whatever content_ holds at that point.
    if (built_ && next == content_)
        return;
    built_ = true;
    content_ = next;
    const bool hasSnapshot = next == Content::map || next == Content::table || next == Content::searchResults;
    // The header is kept while the body moves between map, table and results, so the search field
    // does not lose its keyboard focus when the first letter typed swaps the body.
    if (hasSnapshot && !header_) {
        header_ = std::make_unique<ExplorerHeader>(context_);
        divider_ = std::make_unique<QFrame>();
        divider_->setFrameShape(QFrame::HLine);
        divider_->setFrameShadow(QFrame::Sunken);
        divider_->setObjectName("explorerDivider");
        column_.insertWidget(0, header_.get());
        column_.insertWidget(1, divider_.get());
    } else if (!hasSnapshot && header_) {
        // The header's controls may be sending the signal being handled, so it is retired like the
        // body. The divider sends none and goes at once.
        retire(std::move(header_));
        divider_.reset();
    }
    retire(std::move(body_));
    body_ = makeBody(next);
    column_.addWidget(body_.get(), 1);
}

std::unique_ptr<QWidget> ExplorerView::makeBody(Content content) {
    switch (content) {
    case Content::searchResults:
        return std::make_unique<SearchResultsList>(context_);
    case Content::table:
        return std::make_unique<NodeTableView>(context_);
    case Content::map: {
        auto padded = std::make_unique<QWidget>();
        padded->setObjectName("explorerMapArea");
        auto* column = new QVBoxLayout(padded.get()); // owned by the area
        column->setContentsMargins(mapPadding, mapPadding, mapPadding, mapPadding);
        column->addWidget(new StorageMapView(context_, reduceMotion_)); // owned by the area
        return padded;
    }
    case Content::waiting:
        return makeWaiting();
    case Content::empty:
        // Leaves the switch for the empty state below, which also gives the function a result
        // after the last case.
        break;
    }
    // The button's handler holds a pointer to the application's actions and nothing of this view.
    auto empty = std::make_unique<EmptyStateView>(
        localized("Nothing to Explore Yet"), localized("Run a scan to see a map of what uses space."),
        "square.grid.3x3.topleft.filled", localized("Scan Home Folder"),
        [actions = &context_.actions] { actions->startScan(ScanScopeKind::home); });
    empty->setObjectName("explorerEmpty");
    return empty;
}

std::unique_ptr<QWidget> ExplorerView::makeWaiting() const {
    auto waiting = std::make_unique<QWidget>();
    waiting->setObjectName("explorerWaiting");
    auto* column = new QVBoxLayout(waiting.get()); // owned by the widget
    column->setSpacing(10);
    // Equal stretches above and below keep the spinner and its label centred vertically.
    column->addStretch(1);
    auto* spinner = new QProgressBar; // owned by the widget once laid out
    // A range of 0 to 0 makes the bar a busy indicator, as there is no progress figure to show.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    spinner->setAccessibleName(localized("Waiting for the first results…"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addWidget(new ThemedLabel(localized("Waiting for the first results…"), TextStyle::body,
                                      Theme::secondaryLabel()),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
    return waiting;
}

} // namespace sorvik
