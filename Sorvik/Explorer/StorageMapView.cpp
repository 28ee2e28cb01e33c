/*
 * Draws a folder as a map of tiles and lets mouse, keyboard and assistive technology select and
 * open them. A snapshot becomes tiles, then placed rectangles, then flags for each placed tile;
 * the result is painted into a kept image, with the spinners drawn over it. Selecting and opening
 * go out through the context, and the controller's signals bring the change back. The placed tiles
 * point into tiles_, and spinning_ and placedFlags_ go by index into placed_, so new tiles need a
 * new layout at once.
 */
#include "Sorvik/Explorer/StorageMapView.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Explorer/ExplorerKeys.hpp"
#include "Sorvik/Explorer/MapLayout.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"
#include "Sorvik/Explorer/MapTileAccessible.hpp"
#include "Sorvik/Explorer/StorageMapAccessible.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace sorvik {

namespace {

constexpr int spinnerTurnMilliseconds = 1000;
// A neighbour's centre must lie this far beyond the current one in the arrow's direction.
constexpr double navigationSlack = 1;

// Bytes that are not valid UTF-8 become replacement characters, so a badly encoded name still
// gives a text.
QString fromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Qt reports the main key as Return and the keypad's as Enter.
bool isReturn(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The lowest score wins, and distance across the arrow's direction counts double. For Right from
// (0, 0), a centre at (30, 10) scores 30 + 20 = 50 and beats one at (20, 20) with 20 + 40 = 60,
// although the second is nearer. A centre that is not beyond the slack gets no score.
std::optional<double> StorageMapView::navigationScore(Qt::Key key, QPointF from, QPointF to) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    switch (key) {
    case Qt::Key_Left:
        return dx < -navigationSlack ? std::optional(std::abs(dx) + 2 * std::abs(dy)) : std::nullopt;
    case Qt::Key_Right:
        return dx > navigationSlack ? std::optional(std::abs(dx) + 2 * std::abs(dy)) : std::nullopt;
    case Qt::Key_Up:
        return dy < -navigationSlack ? std::optional(std::abs(dy) + 2 * std::abs(dx)) : std::nullopt;
    case Qt::Key_Down:
        return dy > navigationSlack ? std::optional(std::abs(dy) + 2 * std::abs(dx)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

StorageMapView::StorageMapView(const ExplorerContext& context, bool reduceMotion, QWidget* parent)
    : QWidget(parent), context_(context), desktopReducesMotion_(reduceMotion), hoverCard_(this) {
    StorageMapAccessible::install();
    setObjectName("storageMap");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    hoverCard_.hide();

    transition_.setStartValue(0.0);
    transition_.setEndValue(1.0);
    transition_.setDuration(transitionMilliseconds);
    // Close to a spring of a quarter second that barely overshoots.
    transition_.setEasingCurve(QEasingCurve::OutCubic);
    // The overload without arguments drops the animated value; painting reads it from the
    // animation itself.
    connect(&transition_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&transition_, &QVariantAnimation::finished, this, [this] {
        outgoing_ = {};
        update();
    });
    spinner_.setStartValue(0.0);
    spinner_.setEndValue(360.0);
    spinner_.setDuration(spinnerTurnMilliseconds);
    // Turns until stopped; 360 degrees looks the same as 0, so the loop has no visible jump.
    spinner_.setLoopCount(-1);
    connect(&spinner_, &QVariantAnimation::valueChanged, this, &StorageMapView::updateSpinners);
    connect(&context_.settings, &SettingsStore::settingsChanged, this, &StorageMapView::updateSpinner);

    const auto& explorer = context_.explorer;
    connect(&explorer, &ExplorerController::snapshotChanged, this, &StorageMapView::takeSnapshot);
    // The flags come first, so the picture is already marked stale when the selection is
    // announced.
    connect(&explorer, &ExplorerController::selectedIDChanged, this, [this] {
        refreshFlags();
        announceSelection();
    });
    connect(&explorer, &ExplorerController::highlightedFamiliesChanged, this, &StorageMapView::refreshFlags);
    // flags() reads reviewed_, so the set has to be renewed before the flags.
    connect(&context_.cleanup, &CleanupController::requestsChanged, this, [this] {
        findReviewed();
        refreshFlags();
    });
    takeSnapshot();
}

StorageMapView::~StorageMapView() {
    // The tile elements hold a reference to this map, so they are deleted here at once and not
    // through the timer.
    forgetAccessibleTiles(true);
}

// Takes over the controller's snapshot. The outgoing picture is saved first, while placed_ still
// points at live tiles; then the tiles, notes and review set are replaced before the layout that
// depends on them.
void StorageMapView::takeSnapshot() {
    const auto& snapshot = context_.explorer.snapshot();
    // The first snapshot and a refresh of the same folder are no change of folder; losing the
    // snapshot is one.
    const bool newFolder = focus_ && (!snapshot || snapshot->focus.id != focus_->id);
    if (newFolder && !reducesMotion() && isVisible() && !placed_.empty()) {
        // A stale picture is brought up to date now, because the tiles it is painted from are
        // about to go.
        if (!layerIsCurrent())
            renderLayer();
        outgoing_ = std::exchange(layer_, {});
        QPainter spinners(&outgoing_);
        // The kept picture has no spinners, so they are added at their present angle and stand
        // still while it fades.
        paintSpinners(spinners);
        // A running animation ignores start(), so it is stopped first. Stopping it midway does not
        // emit finished, which would throw away the picture just saved.
        transition_.stop();
        transition_.start();
    }
    tiles_ = snapshot ? snapshot->tiles : std::vector<MapTile>{};
    focus_ = snapshot ? std::optional(snapshot->focus) : std::nullopt;
    stateNotes_.clear();
    for (const auto& tile : tiles_)
        if (tile.identity.node)
            if (const auto note = context_.stateNote(*tile.identity.node, tile.state))
                stateNotes_.emplace(*tile.identity.node, note->line());
    findReviewed();
    relayout();
    // Needs the new layout, since elements are kept or dropped by what is placed now.
    forgetAccessibleTiles(false);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Rebuilds all that depends on the tiles' places, after a snapshot or a resize. The flags come
// last and mark the picture stale.
void StorageMapView::relayout() {
    placed_ = MapLayout::place(tiles_, QRectF(rect()));
    spinning_.clear();
    for (std::size_t index = 0; index < placed_.size(); ++index) {
        const auto& placed = placed_[index];
        // The view is given the placed size, so the list of spinners is built again with each
        // layout.
        if (TileView(*placed.tile, placed.inner, placed.rect.size(), {}).showsSpinner())
            spinning_.push_back(index);
    }
    showEmptyNotice();
    showHoverCard();
    updateSpinner();
    refreshFlags();
}

// Asks for all nodes in one call and keeps the answer, so that a change of hover or selection
// costs just a lookup per tile.
void StorageMapView::findReviewed() {
    std::vector<NodeID> ids;
    for (const auto& tile : tiles_)
        if (tile.identity.node)
            ids.push_back(*tile.identity.node);
    reviewed_ = context_.inReview(ids);
}

// The flags are painted into the kept picture, so a change to them means rendering it again.
void StorageMapView::refreshFlags() {
    placedFlags_.clear();
    for (const auto& placed : placed_)
        placedFlags_.push_back(flags(*placed.tile));
    layerChanged_ = true;
    update();
}

void StorageMapView::resizeEvent(QResizeEvent*) {
    relayout();
}

void StorageMapView::showEvent(QShowEvent*) {
    // Lets the arrow keys work as soon as the map appears, without a click first.
    setFocus(Qt::OtherFocusReason);
    updateSpinner();
}

void StorageMapView::hideEvent(QHideEvent*) {
    spinner_.stop();
}

bool StorageMapView::reducesMotion() const {
    return desktopReducesMotion_ || context_.settings.settings().reduceVisualizationMotion;
}

// The first rectangle that holds the point decides. A point in its corner but outside the rounded
// shape hits nothing, and the search does not go on to other tiles.
const PlacedTile* StorageMapView::tileAt(QPointF point) const {
    for (const auto& placed : placed_) {
        if (!placed.rect.contains(point))
            continue;
        const TileView view(*placed.tile, placed.inner, placed.rect.size(), {});
        QPainterPath shape;
        shape.addRoundedRect(placed.rect, view.cornerRadius(), view.cornerRadius());
        return shape.contains(point) ? &placed : nullptr;
    }
    return nullptr;
}

TileView::Flags StorageMapView::flags(const MapTile& tile) const {
    const auto& node = tile.identity.node;
    const auto& families = context_.explorer.highlightedFamilies();
    // With no family highlighted every tile is emphasised, so none is dimmed by default. The test
    // of node keeps a tile without one from matching an empty selection.
    return {.isSelected = node && context_.explorer.selectedID() == node,
            .isHovered = hovered_ == tile.identity,
            .isEmphasised = families.empty() || families.contains(rootCategory(tile.displayCategory)),
            .isInReview = node && reviewed_.contains(*node)};
}

// An empty or removed folder does not qualify, so openTile shows it in the inspector as it does a
// file.
bool StorageMapView::isOpenable(const MapTile& tile) {
    return !tile.isAggregate() && isContainer(tile.kind) && !tile.flags.contains(NodeFlags::removed) &&
           tile.itemCount > 0;
}

void StorageMapView::selectTile(const MapTile& tile) {
    setFocus(Qt::MouseFocusReason);
    if (tile.identity.node)
        context_.actions.selectNode(*tile.identity.node);
}

void StorageMapView::openTile(const MapTile& tile) {
    if (tile.isAggregate())
        return;
    // Aggregates have left above; every other tile is expected to have a node, here and wherever
    // isAggregate() is tested before the node is read.
    const auto id = *tile.identity.node;
    if (isOpenable(tile)) {
        // The change of folder animates through the new snapshot.
        context_.focus(id);
        // Comes after the change of folder, so that no selection from the old folder remains.
        context_.actions.selectNode(std::nullopt);
        return;
    }
    context_.actions.selectNode(id);
    context_.actions.setShowInspector(true);
}

// The pointer leads into tiles_ and holds until the next snapshot. The tile may be one the layout
// has not placed.
const MapTile* StorageMapView::selectedTile() const {
    const auto& selected = context_.explorer.selectedID();
    if (!selected)
        return nullptr;
    const auto found =
        std::ranges::find_if(tiles_, [&](const MapTile& tile) { return tile.identity.node == selected; });
    return found == tiles_.end() ? nullptr : &*found;
}

bool StorageMapView::openSelection() {
    const auto* tile = selectedTile();
    if (!tile)
        return false;
    // A copy: opening a folder replaces the tiles.
    openTile(MapTile(*tile));
    return true;
}

// Places the tiles in navigationBounds instead of the widget's rectangle, so the size of the
// window does not decide where an arrow leads.
void StorageMapView::moveSelection(Qt::Key key) {
    const auto placed = MapLayout::place(tiles_, MapLayout::navigationBounds);
    if (placed.empty())
        return;
    const auto& selected = context_.explorer.selectedID();
    const auto current = std::ranges::find_if(
        placed, [&](const PlacedTile& tile) { return selected && tile.tile->identity.node == selected; });
    // With no selection among the placed tiles, any arrow selects the first one. If that has no
    // node, the map just takes the focus.
    if (current == placed.end()) {
        setFocus(Qt::OtherFocusReason);
        if (const auto& first = placed.front().tile->identity.node)
            context_.actions.selectNode(*first);
        return;
    }
    const auto from = current->rect.center();
    const PlacedTile* best = nullptr;
    double bestScore = 0;
    for (const auto& candidate : placed) {
        // Aggregates are passed over, as they have no node to select.
        if (&candidate == &*current || candidate.tile->isAggregate())
            continue;
        const auto candidateScore = navigationScore(key, from, candidate.rect.center());
        // Ties go to the tile placed first.
        if (candidateScore && (!best || *candidateScore < bestScore)) {
            best = &candidate;
            bestScore = *candidateScore;
        }
    }
    if (!best)
        return;
    setFocus(Qt::OtherFocusReason);
    context_.actions.selectNode(*best->tile->identity.node);
}

bool StorageMapView::event(QEvent* event) {
    // The map's keys win over the window's shortcuts while it has focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        // Accepting the override makes Qt deliver the key to keyPressEvent instead of firing a
        // shortcut. Return is claimed just while a tile is selected, so otherwise it stays free
        // for the window.
        if (isArrow(key.key()) || ExplorerKeys::goesUp(key) || (isReturn(key.key()) && selectedTile())) {
            event->accept();
            return true;
        }
    }
    // The window's activation reaches the map here, not as a change of its own.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        layerChanged_ = true;
    return QWidget::event(event);
}

void StorageMapView::keyPressEvent(QKeyEvent* event) {
    // Tested before the arrows, so a key that goes up does not also move the selection.
    if (ExplorerKeys::goesUp(*event)) {
        context_.goUp();
        event->accept();
        return;
    }
    // An arrow is consumed even when no tile lies that way, so it does not pass on to the parent.
    if (isArrow(event->key())) {
        moveSelection(static_cast<Qt::Key>(event->key()));
        event->accept();
        return;
    }
    if (isReturn(event->key()) && openSelection()) {
        event->accept();
        return;
    }
    // Return with nothing selected passes on.
    QWidget::keyPressEvent(event);
}

void StorageMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click beside the tiles takes the focus but leaves the selection as it is.
    if (const auto* placed = tileAt(event->position()))
        selectTile(*placed->tile);
    else
        setFocus(Qt::MouseFocusReason);
}

void StorageMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The first click already selected.
    if (const auto* placed = tileAt(event->position()))
        openTile(MapTile(*placed->tile));
}

void StorageMapView::mouseMoveEvent(QMouseEvent* event) {
    const auto* placed = tileAt(event->position());
    setHovered(placed ? std::optional(placed->tile->identity) : std::nullopt);
}

void StorageMapView::leaveEvent(QEvent*) {
    // No move event follows once the pointer is outside, so the hover is ended here.
    setHovered(std::nullopt);
}

void StorageMapView::contextMenuEvent(QContextMenuEvent* event) {
    const PlacedTile* placed = nullptr;
    // A menu asked for by key belongs to the selected tile and opens at its centre, wherever the
    // pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const auto* tile = selectedTile();
        // Comparing addresses works because placed tiles point into tiles_, as selectedTile()
        // does.
        const auto found = std::ranges::find_if(placed_, [&](const PlacedTile& p) { return p.tile == tile; });
        placed = tile && found != placed_.end() ? &*found : nullptr;
    } else {
        placed = tileAt(event->pos());
    }
    if (!placed || placed->tile->isAggregate())
        return;
    // Kept as a member because popup() returns while the menu is still open; the next menu
    // replaces it.
    menu_ = std::make_unique<NodeContextMenu>(context_, *placed->tile->identity.node, this);
    if (menu_->isEmpty())
        return;
    const auto at = event->reason() == QContextMenuEvent::Keyboard
                        ? mapToGlobal(placed->rect.center().toPoint())
                        : event->globalPos();
    menu_->popup(at);
}

void StorageMapView::setHovered(std::optional<MapTile::Identity> identity) {
    // Moves within one tile end here and do not cause the picture to be rendered again.
    if (identity == hovered_)
        return;
    hovered_ = identity;
    showHoverCard();
    refreshFlags();
}

// Runs after each layout too, so the card follows its tile and hides when the tile is gone.
void StorageMapView::showHoverCard() {
    const auto found = std::ranges::find_if(
        placed_, [&](const PlacedTile& placed) { return hovered_ && placed.tile->identity == *hovered_; });
    if (found == placed_.end()) {
        hoverCard_.hide();
        return;
    }
    const auto& tile = *found->tile;
    hoverCard_.showTile(tile, tile.identity.node ? context_.stateNote(*tile.identity.node, tile.state)
                                                 : std::nullopt);
    // Leaves the margin free on both sides and keeps the card no taller than the map, even where
    // the text asks for more.
    const auto size = hoverCard_.sizeHint().boundedTo(QSize(width() - 2 * MapHoverCard::margin, height()));
    hoverCard_.setGeometry((width() - size.width()) / 2, height() - MapHoverCard::margin - size.height(),
                           size.width(), size.height());
    hoverCard_.raise();
}

// Without a snapshot there is no notice, since nothing is known to be empty. A folder that could
// not be read, or not wholly, says so instead of passing for empty.
void StorageMapView::showEmptyNotice() {
    if (!focus_ || !placed_.empty()) {
        emptyNotice_.reset();
        return;
    }
    const auto message =
        focus_->scanState == ScanState::inaccessible
            ? localized("Sorvik could not read this folder. See Diagnostics for details.")
        : focus_->scanState == ScanState::partial
            ? localized("Sorvik could not read all of this folder. See Diagnostics for details.")
            : localized("This folder contains no measurable items.");
    emptyNotice_ = std::make_unique<EmptyStateView>(localized("Empty Folder"), message, "folder",
                                                    std::nullopt, std::function<void()>{}, this);
    emptyNotice_->setObjectName("storageMap.empty");
    // Clicks on it still give the map its focus.
    emptyNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyNotice_->setGeometry(rect());
    // A child made after its parent is on screen stays hidden until it is shown.
    emptyNotice_->show();
}

// Called whenever the layout, the visibility or the settings change, so the timer does not run for
// a hidden map or one without spinners.
void StorageMapView::updateSpinner() {
    const bool spinning = !reducesMotion() && isVisible() && !spinning_.empty();
    if (!spinning)
        spinner_.stop();
    else if (spinner_.state() != QAbstractAnimation::Running)
        spinner_.start();
}

void StorageMapView::updateSpinners() {
    // During a transition the whole map is repainted anyway, and the scaled spinners are not at
    // the places computed here.
    if (isTransitioning())
        return;
    for (const auto index : spinning_)
        update(spinnerRect(index));
}

QRect StorageMapView::spinnerRect(std::size_t placed) const {
    const auto& tile = placed_[placed];
    const TileView view(*tile.tile, tile.inner, tile.rect.size(), {});
    // The area is relative to the tile, so it is moved by the tile's corner. Rounding goes
    // outwards to cover partly touched pixels: from 10.4 with a width of 16, it spans 10 to 27.
    return view.spinnerArea().translated(tile.rect.topLeft()).toAlignedRect();
}

void StorageMapView::paintSpinners(QPainter& painter) const {
    const auto context = paintContext();
    for (const auto index : spinning_) {
        const auto& placed = placed_[index];
        // Each tile moves the origin; without the restore the offsets would add up.
        painter.save();
        painter.translate(placed.rect.topLeft());
        TileView(*placed.tile, placed.inner, placed.rect.size(), placedFlags_[index])
            .paintSpinner(painter, context);
        painter.restore();
    }
}

// A stopped spinner gets the angle 0, so it is still drawn, at rest. The caches are passed by
// address, so the context must not outlive the map.
TileView::Context StorageMapView::paintContext() const {
    return {.appearance = appearanceOf(palette()),
            .accent = palette().color(QPalette::Highlight),
            .devicePixelRatio = devicePixelRatioF(),
            .spinnerAngle =
                spinner_.state() == QAbstractAnimation::Running ? spinner_.currentValue().toDouble() : 0,
            .symbols = &symbols_,
            .fills = &fills_,
            .sprites = &sprites_,
            .stateNotes = &stateNotes_};
}

void StorageMapView::renderLayer() {
    auto context = paintContext();
    // Without an angle the spinners stay out of the kept picture; paintSpinners adds them later.
    context.spinnerAngle = std::nullopt;
    // Done before the painting is handed to the pool, so that the symbols are ready there.
    MapPainter::prepareSymbols(placed_, placedFlags_, context);
    fills_.beginFrame();
    sprites_.beginFrame();
    // Rounded up so that the last partial pixel is covered: 333 points at a ratio of 1.25 give
    // 416.25, so 417 pixels. layerIsCurrent has to round the same way, or the picture would always
    // seem stale.
    const QSize pixels(static_cast<int>(std::ceil(width() * context.devicePixelRatio)),
                       static_cast<int>(std::ceil(height() * context.devicePixelRatio)));
    if (layer_.size() != pixels)
        layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    layer_.setDevicePixelRatio(context.devicePixelRatio);
    // An image of the right size is reused and still holds the previous picture.
    layer_.fill(Qt::transparent);
    const QRectF bounds(rect());
    MapPainter::paintOnPool(
        layer_,
        [bounds, appearance = context.appearance](QPainter& painter) {
            MapPainter::paintBackground(painter, bounds, appearance);
        },
        placed_, placedFlags_, context);
    layerChanged_ = false;
}

// Comparing ratio and size also catches a move to a screen of another density, which does not set
// layerChanged_ by itself.
bool StorageMapView::layerIsCurrent() const {
    const qreal ratio = devicePixelRatioF();
    return !layerChanged_ && layer_.devicePixelRatio() == ratio &&
           layer_.size() == QSize(static_cast<int>(std::ceil(width() * ratio)),
                                  static_cast<int>(std::ceil(height() * ratio)));
}

void StorageMapView::changeEvent(QEvent* event) {
    // The activation and the enabled state pick the palette's group, and so the accent and the
    // background the picture is painted in.
    const auto type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange ||
        type == QEvent::ActivationChange || type == QEvent::EnabledChange)
        layerChanged_ = true;
    QWidget::changeEvent(event);
}

void StorageMapView::paintEvent(QPaintEvent*) {
    // A turn of the spinners repaints their squares alone, over the kept still picture.
    if (!layerIsCurrent())
        renderLayer();
    QPainter painter(this);
    if (!isTransitioning()) {
        painter.drawImage(QPointF(0, 0), layer_);
        paintSpinners(painter);
        return;
    }
    MapPainter::paintBackground(painter, QRectF(rect()), appearanceOf(palette()));
    const double progress = transition_.currentValue().toDouble();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    // The old picture fades out at full size while the new one fades in and grows. At a progress
    // of 0.5 both have half opacity, and the scale is midway between transitionScale and 1.
    painter.setOpacity(1 - progress);
    painter.drawImage(QPointF(0, 0), outgoing_);
    painter.restore();
    const auto centre = QRectF(rect()).center();
    const double scale = transitionScale + (1 - transitionScale) * progress;
    // Scales about the middle instead of the top left corner. With the centre at (200, 100) and a
    // scale of 0.9, the corner (0, 0) lands on (20, 10).
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.setOpacity(progress);
    painter.drawImage(QPointF(0, 0), layer_);
    // Drawn under the same scale and opacity, so the spinners stay on their tiles.
    paintSpinners(painter);
}

QString StorageMapView::accessibleMapName() const {
    return localized("Storage map of %@", {focus_ ? focus_->name : std::string()});
}

QString StorageMapView::accessibilityLabel(const MapTile& tile) {
    QStringList parts{fromBytes(tile.name), DisplayFormat::bytes(tile.size),
                      QString::fromStdString(displayName(tile.category)),
                      QString::fromStdString(title(tile.safety))};
    // The state is spoken just when the scan of the tile is not complete.
    if (tile.state != ScanState::complete)
        parts << QString::fromStdString(title(tile.state));
    return parts.join(", ");
}

QString StorageMapView::accessibilityIdentifier(const MapTile& tile) {
    return "mapTile." + fromBytes(tile.name);
}

// Returns the same element for an identity for as long as its tile stays placed, so a client's
// reference survives a new layout.
QAccessibleInterface* StorageMapView::accessibleTile(const MapTile::Identity& identity) {
    if (const auto found = accessibleTiles_.find(identity); found != accessibleTiles_.end())
        return QAccessible::accessibleInterface(found->second);
    // The registry owns the element from here on; forgetAccessibleTiles gives it back.
    auto* made = std::make_unique<MapTileAccessible>(*this, identity).release();
    // The id is kept rather than the pointer, and the element is looked up through Qt's registry.
    accessibleTiles_.emplace(identity, QAccessible::registerAccessibleInterface(made));
    return made;
}

void StorageMapView::forgetAccessibleTiles(bool all) {
    std::erase_if(accessibleTiles_, [&](const auto& entry) {
        const bool gone = all || std::ranges::none_of(placed_, [&](const PlacedTile& placed) {
                              return placed.tile->identity == entry.first;
                          });
        // Leaves the map at once, so a tile that comes back before the deletion gets a new
        // element.
        if (gone)
            retiredTiles_.push_back(entry.second);
        return gone;
    });
    if (all) {
        // Also deletes elements still waiting for the timer, which does not fire once this map is
        // gone.
        deleteRetiredTiles();
        return;
    }
    // Later: the element whose action opened a folder is still running.
    if (!retiredTiles_.empty())
        QTimer::singleShot(0, this, &StorageMapView::deleteRetiredTiles);
}

// Several timers may be pending; the first empties the list and the others find nothing to do.
void StorageMapView::deleteRetiredTiles() {
    for (const auto id : retiredTiles_)
        QAccessible::deleteAccessibleInterface(id);
    retiredTiles_.clear();
}

void StorageMapView::announceSelection() {
    const auto* tile = selectedTile();
    // Without the keyboard focus the map stays silent, as announcing a tile would claim a focus
    // that is elsewhere.
    if (!tile || !hasFocus() || !QAccessible::isActive())
        return;
    // A selected tile that the layout left out is not among the accessible children, so it is not
    // announced.
    const auto placed = std::ranges::any_of(placed_, [&](const PlacedTile& p) { return p.tile == tile; });
    if (!placed)
        return;
    QAccessibleEvent focused(accessibleTile(tile->identity), QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

} // namespace sorvik
