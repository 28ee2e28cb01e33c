#include "Sorvik/Explorer/MapFillCache.hpp"
#include "Sorvik/Explorer/MapLayout.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"
#include "Sorvik/Explorer/MapTileSprites.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace sorvik {
namespace {

MapTile tileOf(NodeID id, std::int64_t size, FileCategory category, SafetyLevel safety, NodeKind kind,
               ScanState state = ScanState::complete) {
    std::vector<MapTile::Inner> inner;
    if (kind == NodeKind::directory)
        for (int index = 0; index < 36; ++index)
            inner.push_back({1000 - 20 * index, static_cast<FileCategory>(index % 7),
                             index % 5 == 0 ? SafetyLevel::highRisk : SafetyLevel::safe});
    return {.identity =
                kind == NodeKind::smallItems ? MapTile::Identity::others() : MapTile::Identity::of(id),
            .name = "tile " + std::to_string(id.rawValue),
            .size = size,
            .category = category,
            .displayCategory = category,
            .safety = safety,
            .kind = kind,
            .state = state,
            .itemCount = 1,
            .inner = std::move(inner)};
}

// Every part a tile draws: inner tiles with dashed outlines, hatches, labels, badges, each border,
// the review mark and a spinner, over tiles large and small that cross the bands' edges.
std::vector<MapTile> variedTiles() {
    std::vector<MapTile> tiles{
        tileOf(NodeID(1), 9000, FileCategory::documents, SafetyLevel::safe, NodeKind::directory),
        tileOf(NodeID(2), 7000, FileCategory::unknown, SafetyLevel::highRisk, NodeKind::directory),
        tileOf(NodeID(3), 5000, FileCategory::largeMedia, SafetyLevel::protected_, NodeKind::file),
        tileOf(NodeID(4), 3000, FileCategory::caches, SafetyLevel::lowRisk, NodeKind::directory,
               ScanState::scanning),
    };
    for (std::uint32_t id = 5; id < 60; ++id)
        tiles.push_back(tileOf(NodeID(id), 2000 - 30 * id, static_cast<FileCategory>(id % 21),
                               static_cast<SafetyLevel>(id % 6), NodeKind::file));
    tiles.push_back(
        tileOf(NodeID(99), 1500, FileCategory::unknown, SafetyLevel::unknown, NodeKind::smallItems));
    return tiles;
}

std::vector<TileView::Flags> flagsOf(const std::vector<PlacedTile>& placed) {
    std::vector<TileView::Flags> flags;
    for (std::size_t index = 0; index < placed.size(); ++index)
        flags.push_back({.isSelected = index == 1,
                         .isHovered = index == 2,
                         .isEmphasised = index % 9 != 4,
                         .isInReview = index % 4 == 3});
    return flags;
}

int channelDifference(QRgb one, QRgb other) {
    return std::max({std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                     std::abs(qBlue(one) - qBlue(other)), std::abs(qAlpha(one) - qAlpha(other))});
}

struct Difference {
    int differing = 0;
    int largest = 0;
};

Difference differenceOf(const QImage& one, const QImage& other) {
    Difference difference;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const int apart = channelDifference(one.pixel(x, y), other.pixel(x, y));
            difference.differing += apart != 0;
            difference.largest = std::max(difference.largest, apart);
        }
    return difference;
}

TileView::Context contextAt(qreal ratio, SymbolPixmapCache& symbols) {
    return {
        .accent = QColor(10, 120, 250), .devicePixelRatio = ratio, .spinnerAngle = 40, .symbols = &symbols};
}

QImage blankImage(QSizeF size, qreal ratio) {
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Sets how many threads the global pool runs, for as long as it lives.
class PoolThreads {
public:
    explicit PoolThreads(int count) : before_(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(count);
    }
    ~PoolThreads() { QThreadPool::globalInstance()->setMaxThreadCount(before_); }
    PoolThreads(const PoolThreads&) = delete;
    PoolThreads& operator=(const PoolThreads&) = delete;

private:
    int before_;
};

std::function<void(QPainter&)> underneath(QSizeF size) {
    return [size](QPainter& painter) {
        MapPainter::paintBackground(painter, QRectF(QPointF(0, 0), size), Appearance::dark);
    };
}

void paintMap(QPainter& painter, QSizeF size, const std::vector<PlacedTile>& placed,
              const std::vector<TileView::Flags>& flags, const TileView::Context& context) {
    MapPainter::paintBackground(painter, QRectF(QPointF(0, 0), size), Appearance::dark);
    MapPainter::paintTiles(painter, placed, flags, context);
}

// The kept fills give the pixels the gradient gives, at whole and fractional pixel ratios, within
// a step of rounding where a pixel's centre is worked out in another order; every frame drawn from
// the kept fills is the same.
TEST(MapPainter, KeptFillsLeaveThePixelsOfTheGradient) {
    const QSizeF size(900, 700);
    const auto tiles = variedTiles();
    const auto placed = MapLayout::place(tiles, QRectF(QPointF(0, 0), size));
    const auto flags = flagsOf(placed);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        SymbolPixmapCache symbols;
        MapFillCache fills;
        auto context = contextAt(ratio, symbols);
        MapPainter::prepareSymbols(placed, flags, context);
        const auto frame = [&](MapFillCache* cache) {
            auto image = blankImage(size, ratio);
            context.fills = cache;
            if (cache)
                cache->beginFrame();
            MapPainter::paintOnPool(image, underneath(size), placed, flags, context);
            return image;
        };
        const auto worked = frame(nullptr);
        // The first frame works the fills out, the second keeps them.
        EXPECT_EQ(frame(&fills), worked);
        const auto kept = frame(&fills);
        const auto difference = differenceOf(worked, kept);
        EXPECT_LE(difference.largest, 1);
        EXPECT_LT(difference.differing, worked.width() * worked.height() / 1000);
        EXPECT_EQ(frame(&fills), kept);
    }
}

// A rounded rectangle cut to the rows a clip shows of it leaves the pixels the whole one leaves
// there: through its corners, its middle and past its ends, at whole and fractional pixel ratios.
TEST(MapPainter, ARoundedShapeCutToAClipLeavesItsPixels) {
    const QRectF rect(3.3, 4.6, 120.5, 200.25);
    const double radius = 10;
    for (const qreal ratio : {1.0, 1.5, 2.0})
        for (const auto& [top, height] :
             {std::pair{0.0, 10.0}, {8.0, 20.0}, {60.0, 30.0}, {190.0, 30.0}, {150.0, 100.0}, {0.0, 220.0}}) {
            SCOPED_TRACE(::testing::Message() << ratio << " from " << top << " for " << height);
            const auto fill = [&](bool cut) {
                auto image = blankImage(QSizeF(130, 220), ratio);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setClipRect(QRectF(0, top, 130, height));
                QPainterPath whole;
                whole.addRoundedRect(rect, radius, radius);
                painter.fillPath(cut ? MapPainter::roundedShape(rect, radius, TileView::visibleArea(painter))
                                     : whole,
                                 QColor(200, 120, 40, 230));
                return image;
            };
            EXPECT_EQ(fill(true), fill(false));
        }
}

// The map is painted on several threads, the background in bands and the tiles whole or, the
// largest, in slices; the seams between them leave no trace, at whole and fractional pixel ratios,
// with the fills worked out and kept, and in images too low to split. A dash out of step, a label
// cut at a slice's edge or a mark a row off would differ by far more than the odd rounding step
// Qt's own threads leave in a gradient.
TEST(MapPainter, ThreadsLeaveThePixelsOfOnePainter) {
    // As many threads as on eight cores, so the largest tiles are sliced on a smaller machine too.
    const PoolThreads threads(8);
    for (const QSizeF size : {QSizeF(900, 700), QSizeF(900, 90)}) {
        const auto tiles = variedTiles();
        const auto placed = MapLayout::place(tiles, QRectF(QPointF(0, 0), size));
        const auto flags = flagsOf(placed);
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
            SCOPED_TRACE(::testing::Message() << size.height() << " at " << ratio);
            SymbolPixmapCache symbols;
            MapFillCache fills;
            auto context = contextAt(ratio, symbols);
            MapPainter::prepareSymbols(placed, flags, context);
            for (MapFillCache* cache : {static_cast<MapFillCache*>(nullptr), &fills, &fills, &fills}) {
                context.fills = cache;
                if (cache)
                    cache->beginFrame();
                auto banded = blankImage(size, ratio);
                MapPainter::paintOnPool(banded, underneath(size), placed, flags, context);
                auto whole = blankImage(size, ratio);
                {
                    QPainter painter(&whole);
                    // As each band is: the raster engine rounds a clipped fill a step apart.
                    painter.setClipRect(QRectF(QPointF(0, 0), size));
                    paintMap(painter, size, placed, flags, context);
                }
                const auto difference = differenceOf(banded, whole);
                EXPECT_LE(difference.largest, 8);
                EXPECT_LE(difference.differing, 10);
            }
        }
    }
}

// Frames drawn with the tiles' pixels kept leave the pixels of frames painted tile by tile, but for
// the odd rounding step the raster engine takes apart in a clipped fill or a gradient, over the map's
// background as over a clear image, in bands and by one painter, at whole and fractional pixel
// ratios, while the hover, the selection and the review marks move from frame to frame and a spinner
// turns. A badge or a mark a pixel off, as where a symbol's corner lies on a half pixel, differs by
// far more.
TEST(MapPainter, KeptTilesLeaveThePixelsOfPaintedOnes) {
    const QSizeF size(900, 700);
    const auto tiles = variedTiles();
    const auto placed = MapLayout::place(tiles, QRectF(QPointF(0, 0), size));
    const auto moved = [&](std::size_t frame) {
        auto flags = flagsOf(placed);
        if (frame >= 3)
            std::ranges::rotate(flags, flags.begin() + static_cast<std::ptrdiff_t>(frame % 5));
        return flags;
    };
    for (const qreal ratio : {1.0, 1.5, 2.0})
        for (const bool background : {true, false})
            for (const bool banded : {true, false}) {
                SCOPED_TRACE(::testing::Message() << ratio << (background ? " over the background" : " clear")
                                                  << (banded ? " in bands" : " whole"));
                SymbolPixmapCache symbols;
                MapFillCache keptFills;
                MapFillCache paintedFills;
                MapTileSprites sprites;
                std::size_t copied = 0;
                auto kept = contextAt(ratio, symbols);
                kept.fills = &keptFills;
                kept.sprites = &sprites;
                auto painted = contextAt(ratio, symbols);
                painted.fills = &paintedFills;
                for (std::size_t frame = 0; frame < 7; ++frame) {
                    SCOPED_TRACE(frame);
                    const auto flags = moved(frame);
                    kept.spinnerAngle = painted.spinnerAngle = frame < 5 ? 40 : 40 + 30.0 * frame;
                    MapPainter::prepareSymbols(placed, flags, kept);
                    const auto draw = [&](TileView::Context& context) {
                        context.fills->beginFrame();
                        if (context.sprites)
                            context.sprites->beginFrame();
                        auto image = blankImage(size, ratio);
                        const auto beneath = background ? underneath(size) : [](QPainter&) {};
                        if (banded)
                            MapPainter::paintOnPool(image, beneath, placed, flags, context);
                        else {
                            QPainter painter(&image);
                            beneath(painter);
                            MapPainter::paintTiles(painter, placed, flags, context);
                        }
                        return image;
                    };
                    const auto keptFrame = draw(kept);
                    copied += sprites.copiedInFrame();
                    const auto difference = differenceOf(keptFrame, draw(painted));
                    EXPECT_LE(difference.largest, 2);
                    EXPECT_LT(difference.differing, keptFrame.width() * keptFrame.height() / 1000);
                }
                // The frames compared held copied tiles, but at a fractional ratio, which paints each.
                if (ratio == 1.5)
                    EXPECT_EQ(copied, 0u);
                else
                    EXPECT_GT(copied, 0u);
            }
}

// A frame drawn again copies every tile whose look is unchanged and paints the one that changed.
// A tile's pixels are kept from the frame that paints it in a look.
TEST(MapPainter, AFrameDrawnAgainCopiesEveryTileButTheOneThatChanged) {
    const QSizeF size(900, 700);
    std::vector<MapTile> tiles;
    for (std::uint32_t id = 1; id <= 12; ++id)
        tiles.push_back(tileOf(NodeID(id), 2000 - 100 * id, static_cast<FileCategory>(id % 21),
                               SafetyLevel::safe, NodeKind::file));
    const auto placed = MapLayout::place(tiles, QRectF(QPointF(0, 0), size));
    SymbolPixmapCache symbols;
    MapFillCache fills;
    MapTileSprites sprites;
    auto context = contextAt(1, symbols);
    context.fills = &fills;
    context.sprites = &sprites;
    auto flags = flagsOf(placed);
    const auto copiedInAFrame = [&] {
        fills.beginFrame();
        sprites.beginFrame();
        auto image = blankImage(size, 1);
        QPainter painter(&image);
        MapPainter::paintTiles(painter, placed, flags, context);
        return sprites.copiedInFrame();
    };
    EXPECT_EQ(copiedInAFrame(), 0u) << "nothing is kept before the first frame";
    EXPECT_EQ(copiedInAFrame(), placed.size());
    flags[5].isInReview = !flags[5].isInReview;
    EXPECT_EQ(copiedInAFrame(), placed.size() - 1);
    EXPECT_EQ(copiedInAFrame(), placed.size()) << "the changed tile is kept from the frame that painted it";
}

// While a scan runs, only the spinners turn from frame to frame: the tile of a folder being scanned
// is copied with the others, and its spinner drawn over its pixels at each frame's turn, as a tile
// painted anew draws it.
TEST(MapPainter, ATurnOfTheSpinnerCopiesItsTileAndDrawsTheTurnOverIt) {
    const QSizeF size(900, 700);
    std::vector<MapTile> tiles{tileOf(NodeID(1), 9000, FileCategory::caches, SafetyLevel::safe,
                                      NodeKind::directory, ScanState::scanning)};
    for (std::uint32_t id = 2; id <= 12; ++id)
        tiles.push_back(tileOf(NodeID(id), 2000 - 100 * id, static_cast<FileCategory>(id % 21),
                               SafetyLevel::safe, NodeKind::file));
    const auto placed = MapLayout::place(tiles, QRectF(QPointF(0, 0), size));
    const auto flags = flagsOf(placed);
    SymbolPixmapCache symbols;
    MapFillCache fills;
    MapTileSprites sprites;
    auto kept = contextAt(1, symbols);
    kept.fills = &fills;
    kept.sprites = &sprites;
    const auto frame = [&](const TileView::Context& context) {
        if (context.sprites) {
            fills.beginFrame();
            sprites.beginFrame();
        }
        auto image = blankImage(size, 1);
        QPainter painter(&image);
        MapPainter::paintTiles(painter, placed, flags, context);
        return image;
    };
    QImage previous;
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        kept.spinnerAngle = 40 + 30.0 * turn;
        const auto image = frame(kept);
        if (turn >= 1) {
            EXPECT_EQ(sprites.copiedInFrame(), placed.size());
        }
        auto painted = kept;
        painted.fills = nullptr;
        painted.sprites = nullptr;
        const auto difference = differenceOf(image, frame(painted));
        EXPECT_LE(difference.largest, 2);
        EXPECT_LT(difference.differing, image.width() * image.height() / 1000);
        // The arc moved.
        if (!previous.isNull()) {
            EXPECT_GT(differenceOf(image, previous).largest, 100);
        }
        previous = image;
    }
}

} // namespace
} // namespace sorvik
