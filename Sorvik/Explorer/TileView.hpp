// Draws one tile of the storage map: a rounded rectangle in the colour of its category with its
// name and size (a lower bound, with the state and reason, for a folder not read whole), a safety badge,
// marks for the cleanup review and for scanning, its own largest children as small inner tiles, and a border
// for selection, risk and hover. The map places the tile and decides its flags; this only draws, with a
// painter the map's widget hands it.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "Sorvik/Controllers/MapTile.hpp"
#include "Sorvik/Explorer/MapFillCache.hpp"
#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/SymbolPixmapCache.hpp"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace sorvik {

class MapTileSprites;

class TileView {
public:
    struct Flags {
        bool isSelected = false;
        bool isHovered = false;
        // In a highlighted family, or nothing is highlighted.
        bool isEmphasised = true;
        bool isInReview = false;

        friend bool operator==(const Flags&, const Flags&) = default;
    };

    // What the whole map shares while it paints.
    struct Context {
        Appearance appearance = Appearance::light;
        QColor accent;
        qreal devicePixelRatio = 1;
        // The turn of the scanning spinners, in degrees; none paints the tiles without them, as the
        // map's still picture under the spinners it draws apart.
        std::optional<double> spinnerAngle = 0;
        SymbolPixmapCache* symbols = nullptr;
        // Without it, each fill is worked out anew.
        MapFillCache* fills = nullptr;
        // Without it, each tile is painted anew.
        MapTileSprites* sprites = nullptr;
        // The state and reason of each tile the scan did not read whole ("Not accessible — …"), or
        // that holds a folder it did not read whole.
        const std::unordered_map<NodeID, QString>* stateNotes = nullptr;
    };

    enum class BorderStyle { none, selected, highRisk, protectedLevel, hovered };

    struct Stroke {
        QColor color;
        double width = 0;
        std::vector<qreal> dashes{}; // empty for a solid line
        double inset = 0;            // from the tile's edge to the shape it follows

        friend bool operator==(const Stroke&, const Stroke&) = default;
    };

    static constexpr double emphasisedOpacity = 1;
    static constexpr double subduedOpacity = 0.28;
    static constexpr double hatchOpacity = 0.22;
    static constexpr int badgeSymbolSize = 11;
    static constexpr int badgePadding = 4;
    static constexpr int badgeMargin = 5;
    static constexpr int spinnerDiameter = 16;

    TileView(const MapTile& tile, std::span<const PlacedTile::Inner> inner, QSizeF size, Flags flags);

    // The part of the painter's device it can paint, within its clip, in its coordinates.
    static QRectF visibleArea(const QPainter& painter);

    bool showsLabel() const;
    // Pixel sizes of the label's two lines.
    int nameFontSize() const;
    int sizeFontSize() const;
    bool showsBadge() const;
    Flags flags() const { return flags_; }
    bool showsReviewMark() const { return flags_.isInReview; }
    bool showsSpinner() const;
    bool isHatched() const;
    double opacity() const { return flags_.isEmphasised ? emphasisedOpacity : subduedOpacity; }
    double cornerRadius() const;
    // The fill's gradient runs between these opacities of the base colour.
    std::pair<double, double> fillOpacities() const;
    ThemeColor baseColor() const;
    // White or black, whichever contrasts more with the fill where the label sits.
    QColor labelColor(Appearance appearance) const;
    BorderStyle borderStyle() const;
    // The strokes of the border, outermost first; the selection takes the accent colour.
    std::vector<Stroke> border(const QColor& accent) const;

    // Puts the symbols the tile draws into the context's cache (see MapPainter::prepareSymbols).
    void prepareSymbols(const Context& context) const;

    // Draws the tile with its top-left corner at the painter's origin: its still picture, then the
    // spinner over it.
    void paint(QPainter& painter, const Context& context) const;
    // Everything but the spinner, whose turn alone changes from one frame of a scan to the next: the
    // pixels the map keeps of a tile.
    void paintStill(QPainter& painter, const Context& context) const;
    // The spinner at the context's turn, over the still picture; nothing for a tile that shows none
    // or a context without a turn.
    void paintSpinner(QPainter& painter, const Context& context) const;
    // What the spinner may change, antialiasing included, in the tile's coordinates.
    QRectF spinnerArea() const;

    // The tile's line in the context's notes; none for a tile read whole.
    const QString* stateNote(const Context& context) const;

private:
    void paintFill(QPainter& painter, const QPainterPath& shape, const Context& context) const;
    // `visible`: the part of the tile the painter's clip and device show.
    void paintInner(QPainter& painter, const QRectF& visible, const Context& context) const;
    void paintLabel(QPainter& painter, const QRectF& visible, const Context& context) const;
    // Where a badge (at the top) or the review mark (at the bottom) lies, at the tile's right.
    QRectF markArea(bool top) const;
    void paintMark(QPainter& painter, const Context& context, std::string_view symbol, const QColor& fill,
                   bool top) const;
    void paintBorder(QPainter& painter, const Context& context) const;
    QRectF spinnerCircle() const;

    const MapTile& tile_;
    std::span<const PlacedTile::Inner> inner_;
    QSizeF size_;
    Flags flags_;
};

} // namespace sorvik
