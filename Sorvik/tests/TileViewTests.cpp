/*
 * Tests how one map tile looks, first by asking TileView what it would show, then by painting it
 * and reading pixels. Each test builds a MapTile from a few varied fields and gives it to a
 * TileView with a size, flags and, where needed, inner tiles. The painted tests start from an
 * image of known content and read points chosen to lie in the fill, on a border or in the label,
 * so a change of layout also changes what those points mean. The hatch texture is tested on its
 * own at the end.
 */
#include "PixelContrast.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Explorer/HatchPattern.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"
#include "Sorvik/Explorer/TileView.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Border = TileView::BorderStyle;
using testing::strongestContrast;

// The defaults make a finished, safe document file, so a case names only what it changes.
struct Shape {
    NodeKind kind = NodeKind::file;
    SafetyLevel safety = SafetyLevel::safe;
    ScanState state = ScanState::complete;
    FileCategory category = FileCategory::documents;
};

MapTile tileOf(const Shape& shape) {
    return {.identity = MapTile::Identity::of(NodeID(4)),
            .name = "Thesis.docx",
            .size = 2048,
            .category = shape.category,
            .displayCategory = shape.category,
            .safety = shape.safety,
            .kind = shape.kind,
            .state = shape.state,
            .itemCount = 1};
}

// What a tile of a size, shape and flags shows.
struct Shown {
    // The defaults describe a tile that shows none of its parts. The font sizes are compared even
    // when the label is hidden, so 11 and 10 must hold for such tiles too.
    bool label = false;
    int nameSize = 11;
    int sizeSize = 10;
    bool badge = false;
    bool spinner = false;
    bool hatched = false;
    Border border = Border::none;
    double opacity = 1;

    friend bool operator==(const Shown&, const Shown&) = default;
};

// The values go in by position, so their order must match the members of Shown: two swapped flags
// would still compile.
Shown shownBy(const TileView& view) {
    return {view.showsLabel(),   view.nameFontSize(), view.sizeFontSize(), view.showsBadge(),
            view.showsSpinner(), view.isHatched(),    view.borderStyle(),  view.opacity()};
}

TEST(TileView, ShowsItsPartsByItsSizeShapeAndFlags) {
    struct Case {
        const char* name;
        Shape shape;
        QSizeF size;
        TileView::Flags flags;
        Shown shown;
    };
    // With no flag given a tile still counts as emphasised, as the cases that use this expect an
    // opacity of 1.
    const TileView::Flags plain{};
    // The size limits are exclusive. A label needs more than 64 by 30, its larger fonts a width
    // over 160, a badge more than 30 each way and a spinner more than 40: at 65 by 30 the label
    // and the badge both go for want of one point of height. For the border, selection comes
    // before the safety level, and that before hovering.
    const Case cases[] = {
        {"64 wide: no label", {}, {64, 40}, plain, {.badge = true}},
        {"65 by 31: the small label", {}, {65, 31}, plain, {.label = true, .badge = true}},
        {"160 wide: still the small label", {}, {160, 80}, plain, {.label = true, .badge = true}},
        {"161 wide: the large label", {}, {161, 80}, plain, {true, 13, 11, true}},
        {"65 by 30: too low for a label", {}, {65, 30}, plain, {}},
        {"31 by 31: a badge without label", {}, {31, 31}, plain, {.badge = true}},
        {"30 by 31: no badge", {}, {30, 31}, plain, {}},
        {"31 by 30: no badge", {}, {31, 30}, plain, {}},
        {"small items: grey, hatched, never a badge",
         {.kind = NodeKind::smallItems, .category = FileCategory::unknown},
         {200, 200},
         plain,
         {true, 13, 11, false, false, true}},
        {"unknown category: hatched",
         {.category = FileCategory::unknown},
         {100, 100},
         plain,
         {.label = true, .badge = true, .hatched = true}},
        {"scanning, 41 by 41: spinner",
         {.state = ScanState::scanning},
         {41, 41},
         plain,
         {.badge = true, .spinner = true}},
        {"scanning, 40 by 41: no spinner", {.state = ScanState::scanning}, {40, 41}, plain, {.badge = true}},
        {"pending: spinner",
         {.state = ScanState::pending},
         {100, 100},
         plain,
         {.label = true, .badge = true, .spinner = true}},
        {"partial: no spinner",
         {.state = ScanState::partial},
         {100, 100},
         plain,
         {.label = true, .badge = true}},
        {"hovered",
         {},
         {100, 100},
         {.isHovered = true},
         {.label = true, .badge = true, .border = Border::hovered}},
        {"hovered high risk keeps its dashes",
         {.safety = SafetyLevel::highRisk},
         {100, 100},
         {.isHovered = true},
         {.label = true, .badge = true, .border = Border::highRisk}},
        {"selected wins over risk and hover",
         {.safety = SafetyLevel::highRisk},
         {100, 100},
         {.isSelected = true, .isHovered = true},
         {.label = true, .badge = true, .border = Border::selected}},
        {"protected",
         {.safety = SafetyLevel::protected_},
         {100, 100},
         {.isHovered = true},
         {.label = true, .badge = true, .border = Border::protectedLevel}},
        {"not emphasised",
         {},
         {100, 100},
         {.isSelected = true, .isEmphasised = false},
         {.label = true, .badge = true, .border = Border::selected, .opacity = 0.28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tile = tileOf(c.shape);
        EXPECT_EQ(shownBy(TileView(tile, {}, c.size, c.flags)), c.shown);
    }
}

TEST(TileView, BordersAreDrawnInsideTheEdgeInTheirOwnStrokes) {
    using Stroke = TileView::Stroke;
    const QColor accent(10, 120, 250);
    const auto white = [](double alpha) {
        QColor color(Qt::white);
        color.setAlphaF(static_cast<float>(alpha));
        return color;
    };
    struct Case {
        const char* name;
        SafetyLevel safety;
        TileView::Flags flags;
        std::vector<Stroke> strokes;
    };
    // A stroke lists its colour, width, dashes and inset. The second stroke of the protected level
    // has empty dashes so that its inset of 3 can follow by position. A tile without a border
    // yields an empty list, not a transparent stroke.
    const Case cases[] = {
        {"selected", SafetyLevel::safe, {.isSelected = true}, {{accent, 3}}},
        {"high risk", SafetyLevel::highRisk, {}, {{white(0.6), 1.5, {4, 3}}}},
        {"protected: a fainter second border 3 inside",
         SafetyLevel::protected_,
         {},
         {{white(0.75), 1.5}, {white(0.45), 1, {}, 3}}},
        {"hovered", SafetyLevel::safe, {.isHovered = true}, {{white(0.8), 1.5}}},
        {"none", SafetyLevel::lowRisk, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tile = tileOf({.safety = c.safety});
        EXPECT_EQ(TileView(tile, {}, {100, 100}, c.flags).border(accent), c.strokes);
    }
}

TEST(TileView, HoverBrightensTheFillAndSmallItemsAreGrey) {
    const auto tile = tileOf({});
    EXPECT_EQ(TileView(tile, {}, {100, 100}, {}).fillOpacities(), std::pair(0.92, 0.72));
    EXPECT_EQ(TileView(tile, {}, {100, 100}, {.isHovered = true}).fillOpacities(), std::pair(1.0, 0.82));
    EXPECT_EQ(TileView(tile, {}, {100, 100}, {}).baseColor(), Theme::categoryColor(FileCategory::documents));

    // The group is given a category with a colour of its own, to show that the kind decides: the
    // base is grey all the same. rgb() leaves out the alpha, which is compared separately as 0.35
    // of the label's own alpha.
    const auto group = tileOf({.kind = NodeKind::smallItems, .category = FileCategory::caches});
    const auto grey = TileView(group, {}, {100, 100}, {}).baseColor();
    EXPECT_EQ(grey.light.rgb(), Theme::secondaryLabel().light.rgb());
    EXPECT_NEAR(grey.light.alphaF(), 0.35 * Theme::secondaryLabel().light.alphaF(), 0.01);
}

TEST(TileView, CornersAreAQuarterOfTheShorterSideUpToTen) {
    const auto tile = tileOf({});
    // 20 / 4 is 5, below the limit; 60 / 4 would be 15 and is held at 10.
    EXPECT_DOUBLE_EQ(TileView(tile, {}, {100, 20}, {}).cornerRadius(), 5);
    EXPECT_DOUBLE_EQ(TileView(tile, {}, {100, 60}, {}).cornerRadius(), 10);
}

QImage painted(const MapTile& tile, QSizeF size, TileView::Flags flags,
               std::span<const PlacedTile::Inner> inner = {}) {
    // The image starts transparent, so an alpha read from it later comes from the tile alone.
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    SymbolPixmapCache symbols;
    QPainter painter(&image);
    // A pure red accent can be told from the fill by its channels. The symbol cache is passed by
    // address and has to live through the paint call.
    TileView(tile, inner, size, flags).paint(painter, {.accent = QColor(255, 0, 0), .symbols = &symbols});
    return image;
}

// Layers drawn at 0.28 add up: where the border covers the fill, the alpha can reach 1 − 0.72 ×
// 0.72 = 0.48. That is why the edge is held to less than 0.5, while a point in the fill is
// compared with 0.28 of its full value.
TEST(TileView, ATileThatIsNotEmphasisedIsDrawnAtTwentyEightPercentBorderIncluded) {
    const auto tile = tileOf({});
    const auto full = painted(tile, {120, 90}, {.isSelected = true});
    const auto faint = painted(tile, {120, 90}, {.isSelected = true, .isEmphasised = false});
    EXPECT_NEAR(faint.pixelColor(60, 80).alphaF(), 0.28 * full.pixelColor(60, 80).alphaF(), 0.02);
    // The selection border lies inside the edge, in the accent colour, and fades with the rest:
    // each layer is drawn at the lower opacity.
    EXPECT_LT(faint.pixelColor(1, 45).alphaF(), 0.5);
    // Column 1 lies within the border's 3 pixels, and row 45 is half way down, clear of the
    // rounded corners.
    const auto edge = full.pixelColor(1, 45);
    EXPECT_GT(edge.red(), 200);
    EXPECT_LT(edge.green(), 60);
}

TEST(TileView, InnerTilesOfRiskyChildrenCarryADashedOutline) {
    const auto tile = tileOf({.kind = NodeKind::directory});
    const auto plainInner = [](SafetyLevel safety) {
        return std::vector<PlacedTile::Inner>{
            {QRectF(10, 10, 60, 60), {100, FileCategory::documents, safety}}};
    };
    // The temporary vector lives until the call returns, long enough for the span that looks at
    // it. The two images differ only in the child's safety level, so a brighter pixel must come
    // from the outline.
    const auto safe = painted(tile, {120, 90}, {}, plainInner(SafetyLevel::safe));
    const auto risky = painted(tile, {120, 90}, {}, plainInner(SafetyLevel::highRisk));
    // The outline's dashes brighten the edge of the inner tile only where they are drawn.
    int brighter = 0;
    // Column 10 is the inner tile's left edge, and the rows leave out five at each end, where its
    // corners are.
    for (int y = 15; y < 65; ++y)
        if (risky.pixelColor(10, y).lightness() > safe.pixelColor(10, y).lightness() + 5)
            ++brighter;
    // Of the 50 pixels read, a missing outline would brighten none and a solid one nearly all, so
    // a count from 6 to 44 means dashes.
    EXPECT_GT(brighter, 5);
    EXPECT_LT(brighter, 45);
}

// A tile too small for its review mark shows the part of the mark that falls on it and nothing past
// its edges, where other tiles lie; a tile large enough shows the whole mark.
TEST(TileView, TheReviewMarkStaysOnItsTile) {
    const auto tile = tileOf({});
    SymbolPixmapCache symbols;
    // The sizes are short of room in both directions, in width, in height and in neither.
    for (const QSize size : {QSize(12, 12), QSize(16, 60), QSize(60, 16), QSize(60, 60)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        // Even the largest tile, placed at 20, ends at 80. That leaves at least 20 pixels on every
        // side to catch stray drawing, which the image's own edge would otherwise cut off.
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in a scope of its own, so that it has ended its work on the image
            // before the pixels are read.
            QPainter painter(&image);
            painter.translate(20, 20);
            TileView(tile, {}, size, {.isInReview = true})
                .paint(painter, {.accent = QColor(255, 0, 0), .symbols = &symbols});
        }
        const QRect onTile(QPoint(20, 20), size);
        int outside = 0;
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const auto colour = image.pixelColor(x, y);
                // An alpha of 1 is enough to count, so a soft edge that spills one pixel over
                // fails too.
                outside += !onTile.contains(x, y) && colour.alpha() > 0;
                // The tile is not selected, so accent red can only be the mark. The documents fill
                // stays out of the count: in light its lowest channel is 0.85 × (1 − 0.38) = 0.53,
                // about 134 of 255 and well above 80.
                marked += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(marked, 20);
    }
}

TEST(TileView, ANameThatIsNotUtf8IsDrawnWithoutHarm) {
    auto tile = tileOf({});
    // In UTF-8, 0xe9 opens a three-byte sequence, but 0xff follows, a byte that occurs nowhere in
    // UTF-8. What matters is that painting returns at all; the size check comes after it.
    tile.name = std::string("caf\xe9\xff.txt");
    const auto image = painted(tile, {200, 100}, {});
    EXPECT_EQ(image.size(), QSize(200, 100));
}

// A tile's name and size, read from its pixels over the map's background, reach 4.5:1 against the
// fill beside them for every category and for the grey of small items, in light and dark.
TEST(TileView, ItsLabelReadsAtFourAndAHalfToOneOnEveryFillInBothAppearances) {
    for (const auto appearance : {Appearance::light, Appearance::dark})
        for (const auto kind : {NodeKind::directory, NodeKind::smallItems})
            for (const auto category : fileCategoryTable.allCases()) {
                auto tile = tileOf({.kind = kind, .category = category});
                // Wide letters put many strokes in the measured rectangle, so that some pixels
                // carry the full text colour and not just a softened edge.
                tile.name = "WWWWWWWW";
                const QSizeF size(240, 120);
                QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
                // The fill is translucent, so the label's real contrast depends on the map's
                // background, which has to be there before the tile is painted.
                image.fill(MapPainter::background().resolved(appearance));
                SymbolPixmapCache symbols;
                {
                    QPainter painter(&image);
                    TileView(tile, {}, size, {})
                        .paint(painter, {.appearance = appearance, .accent = Qt::red, .symbols = &symbols});
                }
                // Left of the label, where only the fill is drawn.
                const auto fill = image.pixelColor(3, 14);
                // At 240 wide the large fonts apply. Both rectangles start at x = 8, right of the
                // fill sample at x = 3, and cover rows 6 to 19 for the name and 23 to 34 for the
                // size, so neither reads the other's text. If the label moves, these numbers must
                // move with it.
                const auto name = strongestContrast(image, QRect(8, 6, 90, 14), fill);
                const auto bytes = strongestContrast(image, QRect(8, 23, 40, 12), fill);
                const auto label = std::string(fileCategoryTable.name(category)) +
                                   (kind == NodeKind::smallItems ? " small items" : "") +
                                   (appearance == Appearance::dark ? " dark" : " light");
                EXPECT_GE(name, 4.5) << label;
                EXPECT_GE(bytes, 4.5) << label;
            }
}

// Lines rising to the right where x + y is a multiple of seven, across many periods of the
// texture, at one and two pixels per point: a pixel whose centre lies on a line is at least half
// white, one three points from every line untouched.
TEST(HatchPattern, FillsLinesRisingToTheRightSevenApart) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The square stays 40 points wide, so the image needs 40 or 80 pixels a side to hold it.
        const int side = static_cast<int>(40 * ratio);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRect(0, 0, 40, 40);
        HatchPattern::fill(painter, square);
        painter.end();
        int onLines = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Where the pixel's centre lies across the lines, in points from the last one.
                const double across = std::fmod((x + y + 1) / ratio, HatchPattern::spacing);
                // A pixel's centre lies half a pixel in on each axis, and the two halves make the
                // 1 in the sum: at a ratio of 1, x = 2 and y = 4 give 7, a remainder of 0 and so a
                // line.
                const auto alpha = image.pixelColor(x, y).alpha();
                // A remainder just short of the spacing means a line as much as one close to 0, in
                // case rounding keeps it below a full period. Pixels beside a line are checked by
                // neither branch, since smoothing may tint them.
                if (std::abs(across) < 0.01 || std::abs(across - HatchPattern::spacing) < 0.01) {
                    EXPECT_GT(alpha, 100) << x << "," << y;
                    ++onLines;
                } else if (std::abs(across - HatchPattern::spacing / 2) < 1) {
                    EXPECT_EQ(alpha, 0) << x << "," << y;
                }
            }
        // Keeps the test from passing with hardly a line pixel found. At a ratio of 1 about one
        // pixel in 7 lies on a line, 228 of 1600 against a floor of 80; at 2 it is one in 14, some
        // 457 of 6400 against 320.
        EXPECT_GT(onLines, side * side / 20);
    }
}

} // namespace
} // namespace sorvik
