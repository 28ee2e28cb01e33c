// The storage map: the focused folder's children as tiles whose areas are their sizes, coloured
// by category and marked by safety, painted by this one widget from the explorer's snapshot. A
// click selects, a double click or Return opens, Escape, Backspace or Alt+Up goes up, the arrow keys
// move to the nearest tile in their direction, and a secondary click opens the node's context menu. The
// selection and focus live in the explorer controller; only the hovered tile and the keyboard focus
// are the map's own. Each tile is an element of its own for assistive technology. Main thread.
#pragma once

#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Controllers/MapTile.hpp"
#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Explorer/MapHoverCard.hpp"
#include "Sorvik/Explorer/MapTileSprites.hpp"
#include "Sorvik/Explorer/NodeContextMenu.hpp"
#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/SymbolPixmapCache.hpp"
#include "Sorvik/Explorer/TileView.hpp"

#include <QAccessible>
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sorvik {

class StorageMapView : public QWidget {
    Q_OBJECT

public:
    // The change of folder: the new tiles grow from this scale about the centre as they fade in.
    static constexpr double transitionScale = 0.985;
    static constexpr int transitionMilliseconds = 250;

    // `reduceMotion`, the desktop's request, and the setting "Reduce map animations" each replace the
    // tiles of a new folder at once and keep spinners still.
    StorageMapView(const ExplorerContext& context, bool reduceMotion, QWidget* parent = nullptr);
    ~StorageMapView() override;

    const ExplorerContext& context() const { return context_; }
    // The snapshot's tiles as last drawn, and where they are placed in the map's current size.
    const std::vector<MapTile>& tiles() const { return tiles_; }
    const std::vector<PlacedTile>& placedTiles() const { return placed_; }
    const std::optional<MapTile::Identity>& hovered() const { return hovered_; }
    // What the tiles the scan did not read whole say of their state and its reason.
    const std::unordered_map<NodeID, QString>& stateNotes() const { return stateNotes_; }

    // The placed tile whose rounded shape holds the point; none over a gap or the background.
    const PlacedTile* tileAt(QPointF point) const;
    // The tile's flags as the map worked them out when the snapshot, the review, the selection, the
    // hover or the highlight last changed: a frame reads them and nothing of the scan's tree.
    TileView::Flags flags(const MapTile& tile) const;
    // A node tile of a folder or package that is not removed and holds something.
    static bool isOpenable(const MapTile& tile);

    // Gives the map keyboard focus and selects a node tile.
    void selectTile(const MapTile& tile);
    // Enters an openable folder; any other node tile is selected and shown in the inspector.
    void openTile(const MapTile& tile);
    // Moves the selection to the nearest tile in the arrow's direction, judged in a fixed layout.
    void moveSelection(Qt::Key key);
    // How far a tile centred at `to` lies from one centred at `from` for the arrow, moving across
    // it costing twice as much as along it; none unless it lies more than a point that way.
    static std::optional<double> navigationScore(Qt::Key key, QPointF from, QPointF to);

    // "Storage map of <folder>".
    QString accessibleMapName() const;
    // Name, size, category, safety and, unless complete, scan state, joined by ", ".
    static QString accessibilityLabel(const MapTile& tile);
    static QString accessibilityIdentifier(const MapTile& tile);
    // The element of a placed tile, made on first request and kept while the tile is on the map.
    QAccessibleInterface* accessibleTile(const MapTile::Identity& identity);

    // The notice shown instead of tiles when none is placed; none otherwise.
    EmptyStateView* emptyNotice() { return emptyNotice_.get(); }
    MapHoverCard& hoverCard() { return hoverCard_; }
    // The last context menu opened, while it exists.
    NodeContextMenu* contextMenu() { return menu_.get(); }
    // The old folder's tiles are still fading out.
    bool isTransitioning() const { return transition_.state() == QAbstractAnimation::Running; }
    // The spinners of folders being scanned are turning.
    bool isSpinning() const { return spinner_.state() == QAbstractAnimation::Running; }
    // The desktop or the settings ask for the map to keep still.
    bool reducesMotion() const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeSnapshot();
    void relayout();
    // The tiles in the cleanup review, read from the tree.
    void findReviewed();
    // Every placed tile's flags, then a frame.
    void refreshFlags();
    void setHovered(std::optional<MapTile::Identity> identity);
    void showHoverCard();
    void showEmptyNotice();
    void updateSpinner();
    // Asks for a frame of the spinners alone: the rest of the map is as the still picture keeps it.
    void updateSpinners();
    QRect spinnerRect(std::size_t placed) const;
    void paintSpinners(QPainter& painter) const;
    void announceSelection();
    // Retires the elements of tiles no longer placed, or all of them.
    void forgetAccessibleTiles(bool all);
    void deleteRetiredTiles();
    // Return: opens the selected tile; false when nothing is selected on the map.
    bool openSelection();
    const MapTile* selectedTile() const;
    TileView::Context paintContext() const;
    // Paints the background and the placed tiles, without their spinners, into `layer_`.
    void renderLayer();
    bool layerIsCurrent() const;

    ExplorerContext context_;
    const bool desktopReducesMotion_;
    std::vector<MapTile> tiles_;
    std::optional<FileNode> focus_;
    std::vector<PlacedTile> placed_;
    // The flags of the placed tiles, in their order.
    std::vector<TileView::Flags> placedFlags_;
    // The placed tiles that show a spinner.
    std::vector<std::size_t> spinning_;
    std::unordered_set<NodeID> reviewed_;
    std::optional<MapTile::Identity> hovered_;
    std::unique_ptr<EmptyStateView> emptyNotice_;
    MapHoverCard hoverCard_;
    std::unique_ptr<NodeContextMenu> menu_;
    QVariantAnimation transition_;
    // The still picture as last painted, until the tiles, their flags or the look change (the
    // palette, its group with the window's activation and the enabled state, the font, the style);
    // and the picture of the folder fading out.
    QImage layer_;
    bool layerChanged_ = true;
    QImage outgoing_;
    QVariantAnimation spinner_;
    mutable SymbolPixmapCache symbols_;
    mutable MapFillCache fills_;
    mutable MapTileSprites sprites_;
    // The state and reason of each tile the scan did not read whole.
    std::unordered_map<NodeID, QString> stateNotes_;
    std::unordered_map<MapTile::Identity, QAccessible::Id> accessibleTiles_;
    std::vector<QAccessible::Id> retiredTiles_;
};

} // namespace sorvik
