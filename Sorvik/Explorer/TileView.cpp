#include "Sorvik/Explorer/TileView.hpp"

#include "Sorvik/Components/Contrast.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Explorer/HatchPattern.hpp"
#include "Sorvik/Explorer/MapPainter.hpp"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sorvik {

namespace {

constexpr double labelMinimumWidth = 64;
constexpr double labelMinimumHeight = 30;
constexpr double largeLabelWidth = 160;
constexpr double badgeMinimumSide = 30;
constexpr double spinnerMinimumSide = 40;
constexpr double labelLeading = 8;
constexpr double labelTop = 6;
// Beyond the leading padding, so the label stays clear of the safety badge.
constexpr double labelTrailing = 8 + 22;
constexpr double innerCornerLimit = 5;
constexpr double tileCornerLimit = 10;
constexpr double smallItemsOpacity = 0.35;
constexpr std::string_view reviewSymbol = "checklist";

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha * color.alphaF()));
    return color;
}

QColor white(double alpha) {
    return withAlpha(Qt::white, alpha);
}

void addRoundedShape(QPainterPath& path, const QRectF& rect, double limit) {
    const double radius = std::min(0.25 * std::min(rect.width(), rect.height()), limit);
    path.addRoundedRect(rect, radius, radius);
}

QPainterPath roundedShape(const QRectF& rect, double limit) {
    QPainterPath shape;
    addRoundedShape(shape, rect, limit);
    return shape;
}

QFont labelFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// What a fill of `color` at `alpha`, then white at `glaze`, leave together: one fill instead of two
// for each of the many inner tiles.
QColor glazed(const QColor& color, double alpha, double glaze) {
    const double total = 1 - (1 - alpha) * (1 - glaze);
    const auto channel = [&](double value) { return (value * alpha * (1 - glaze) + glaze) / total; };
    return QColor::fromRgbF(static_cast<float>(channel(color.redF())),
                            static_cast<float>(channel(color.greenF())),
                            static_cast<float>(channel(color.blueF())), static_cast<float>(total));
}

bool isRisky(SafetyLevel level) {
    return level == SafetyLevel::highRisk || level == SafetyLevel::protected_;
}

} // namespace

TileView::TileView(const MapTile& tile, std::span<const PlacedTile::Inner> inner, QSizeF size, Flags flags)
    : tile_(tile), inner_(inner), size_(size), flags_(flags) {}

QRectF TileView::visibleArea(const QPainter& painter) {
    const auto* device = painter.device();
    const auto whole =
        painter.deviceTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    return painter.hasClipping() ? whole.intersected(painter.clipBoundingRect()) : whole;
}

bool TileView::showsLabel() const {
    return size_.width() > labelMinimumWidth && size_.height() > labelMinimumHeight;
}

int TileView::nameFontSize() const {
    return size_.width() > largeLabelWidth ? 13 : 11;
}

int TileView::sizeFontSize() const {
    return size_.width() > largeLabelWidth ? 11 : 10;
}

bool TileView::showsBadge() const {
    return size_.height() > badgeMinimumSide && size_.width() > badgeMinimumSide &&
           tile_.kind != NodeKind::smallItems;
}

bool TileView::showsSpinner() const {
    return (tile_.state == ScanState::pending || tile_.state == ScanState::scanning) &&
           size_.width() > spinnerMinimumSide && size_.height() > spinnerMinimumSide;
}

bool TileView::isHatched() const {
    return tile_.displayCategory == FileCategory::unknown || tile_.kind == NodeKind::smallItems;
}

double TileView::cornerRadius() const {
    return std::min(0.25 * std::min(size_.width(), size_.height()), tileCornerLimit);
}

std::pair<double, double> TileView::fillOpacities() const {
    return flags_.isHovered ? std::pair{1.0, 0.82} : std::pair{0.92, 0.72};
}

ThemeColor TileView::baseColor() const {
    if (tile_.kind != NodeKind::smallItems)
        return Theme::categoryColor(tile_.displayCategory);
    const auto& grey = Theme::secondaryLabel();
    return {withAlpha(grey.light, smallItemsOpacity), withAlpha(grey.dark, smallItemsOpacity)};
}

QColor TileView::labelColor(Appearance appearance) const {
    // The label sits at the gradient's opaque end, over the map's background.
    const auto fill = Contrast::over(withAlpha(baseColor().resolved(appearance), fillOpacities().first),
                                     MapPainter::background().resolved(appearance));
    // Black or white reaches 4.5:1 on any fill; a softer pair would not on the mid tones.
    return Contrast::ratio(Qt::white, fill) >= Contrast::ratio(Qt::black, fill) ? Qt::white : Qt::black;
}

TileView::BorderStyle TileView::borderStyle() const {
    if (flags_.isSelected)
        return BorderStyle::selected;
    if (tile_.safety == SafetyLevel::highRisk)
        return BorderStyle::highRisk;
    if (tile_.safety == SafetyLevel::protected_)
        return BorderStyle::protectedLevel;
    return flags_.isHovered ? BorderStyle::hovered : BorderStyle::none;
}

std::vector<TileView::Stroke> TileView::border(const QColor& accent) const {
    switch (borderStyle()) {
    case BorderStyle::selected:
        return {{accent, 3}};
    case BorderStyle::highRisk:
        return {{white(0.6), 1.5, {4, 3}}};
    case BorderStyle::protectedLevel:
        return {{white(0.75), 1.5}, {white(0.45), 1, {}, 3}};
    case BorderStyle::hovered:
        return {{white(0.8), 1.5}};
    case BorderStyle::none:
        break;
    }
    return {};
}

void TileView::prepareSymbols(const Context& context) const {
    if (!context.symbols)
        return;
    if (showsBadge())
        context.symbols->pixmap(symbolName(tile_.safety), badgeSymbolSize, Qt::white,
                                context.devicePixelRatio);
    if (showsReviewMark())
        context.symbols->pixmap(reviewSymbol, badgeSymbolSize, Qt::white, context.devicePixelRatio);
}

void TileView::paint(QPainter& painter, const Context& context) const {
    paintStill(painter, context);
    paintSpinner(painter, context);
}

void TileView::paintStill(QPainter& painter, const Context& context) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity());
    const auto visible = visibleArea(painter);
    const auto shape = MapPainter::roundedShape(QRectF(QPointF(0, 0), size_), cornerRadius(), visible);
    paintFill(painter, shape, context);
    if (isHatched()) {
        painter.save();
        painter.setOpacity(painter.opacity() * hatchOpacity);
        HatchPattern::fill(painter, shape);
        painter.restore();
    }
    paintInner(painter, visible, context);
    if (showsLabel())
        paintLabel(painter, visible, context);
    if (showsBadge())
        paintMark(painter, context, symbolName(tile_.safety),
                  withAlpha(Theme::safetyColor(tile_.safety).resolved(context.appearance), 0.9), true);
    if (showsReviewMark()) {
        // On a tile too small for it, the mark shows only where it falls on the tile: past its edges
        // lie other tiles, and the mark would seem to be theirs.
        painter.save();
        if (!QRectF(QPointF(0, 0), size_).contains(markArea(false)))
            painter.setClipRect(QRectF(QPointF(0, 0), size_), Qt::IntersectClip);
        paintMark(painter, context, reviewSymbol, context.accent, false);
        painter.restore();
    }
    paintBorder(painter, context);
    painter.restore();
}

void TileView::paintFill(QPainter& painter, const QPainterPath& shape, const Context& context) const {
    const auto color = baseColor().resolved(context.appearance);
    const auto [from, to] = fillOpacities();
    const auto device = painter.deviceTransform();
    const auto kept =
        context.fills && device.type() <= QTransform::TxScale && device.m11() == device.m22()
            ? context.fills->brush(size_, device.map(QPointF(0, 0)), device.m11(), withAlpha(color, from),
                                   withAlpha(color, to), painter.opacity())
            : std::nullopt;
    if (kept) {
        const double opacity = painter.opacity();
        painter.setOpacity(1);
        painter.fillPath(shape, *kept);
        painter.setOpacity(opacity);
        return;
    }
    QLinearGradient gradient(QPointF(0, 0), QPointF(size_.width(), size_.height()));
    gradient.setColorAt(0, withAlpha(color, from));
    gradient.setColorAt(1, withAlpha(color, to));
    painter.fillPath(shape, gradient);
}

void TileView::paintInner(QPainter& painter, const QRectF& visible, const Context& context) const {
    if (inner_.empty())
        return;
    // Inner tiles never touch, so one fill per colour and one stroke for all outlines leave the
    // same pixels as a fill and strokes per tile, for a few calls instead of a hundred.
    std::vector<std::pair<FileCategory, QPainterPath>> fills;
    QPainterPath riskyOutlines;
    // A slice of a tile, or a band of the map, paints only the inner tiles that reach into it.
    const auto reached = visible.adjusted(-2, -2, 2, 2);
    for (const auto& placed : inner_) {
        if (!placed.rect.intersects(reached))
            continue;
        auto found =
            std::ranges::find(fills, placed.inner.category, &std::pair<FileCategory, QPainterPath>::first);
        if (found == fills.end())
            found = fills.insert(fills.end(), {placed.inner.category, QPainterPath()});
        addRoundedShape(found->second, placed.rect, innerCornerLimit);
        if (isRisky(placed.inner.safety))
            addRoundedShape(riskyOutlines, placed.rect, innerCornerLimit);
    }
    // Working a rounded shape out costs more than filling it: the outlines take the fills' shapes,
    // in another order, which a stroke's coverage does not depend on.
    QPainterPath outlines;
    for (const auto& [category, shapes] : fills) {
        painter.fillPath(shapes,
                         glazed(Theme::categoryColor(category).resolved(context.appearance), 0.9, 0.12));
        outlines.addPath(shapes);
    }
    painter.strokePath(outlines, QPen(white(0.35), 0.75));
    if (riskyOutlines.isEmpty())
        return;
    QPen risky(white(0.55), 1);
    risky.setDashPattern({2, 2});
    painter.strokePath(riskyOutlines, risky);
}

void TileView::paintLabel(QPainter& painter, const QRectF& visible, const Context& context) const {
    const auto color = labelColor(context.appearance);
    const double width = size_.width() - labelLeading - labelTrailing;
    if (width <= 0)
        return;
    // Bytes that are not UTF-8 become replacement characters.
    const auto name = QString::fromUtf8(tile_.name.data(), static_cast<qsizetype>(tile_.name.size()));
    const auto nameFont = labelFont(nameFontSize(), QFont::DemiBold);
    const auto sizeFont = labelFont(sizeFontSize(), QFont::Normal);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF sizeMetrics(sizeFont);
    const QRectF nameRect(labelLeading, labelTop, width, nameMetrics.height());
    const QRectF sizeRect(labelLeading, nameRect.bottom(), width, sizeMetrics.height());
    const QRectF noteRect(labelLeading, sizeRect.bottom(), width, sizeMetrics.height());
    // A slice of a large tile that the label does not reach into need not lay it out; the shadow
    // lies half a point lower.
    if (!nameRect.united(noteRect).adjusted(0, 0, 0, 0.5).intersects(visible))
        return;
    const auto* note = stateNote(context);
    const auto size = DisplayFormat::bytes(tile_.size);
    const auto shownName = nameMetrics.elidedText(name, Qt::ElideRight, width);
    const auto shownSize =
        sizeMetrics.elidedText(note ? DisplayFormat::lowerBound(size) : size, Qt::ElideRight, width);
    // The note has a line of its own where no inner tile lies under it.
    const auto shownNote =
        note && inner_.empty() ? sizeMetrics.elidedText(*note, Qt::ElideRight, width) : QString();
    const auto draw = [&](QPointF shift, const QColor& pen) {
        painter.setPen(pen);
        painter.setFont(nameFont);
        painter.drawText(nameRect.translated(shift), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         shownName);
        painter.setFont(sizeFont);
        painter.drawText(sizeRect.translated(shift), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         shownSize);
        if (!shownNote.isEmpty())
            painter.drawText(noteRect.translated(shift), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             shownNote);
    };
    // A low tile cuts its size line off rather than let it spill into the gap below.
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size_), Qt::IntersectClip);
    // A light label's shadow lifts it off a busy fill; a dark one needs none.
    if (color == Qt::white)
        draw({0, 0.5}, withAlpha(Qt::black, 0.25));
    draw({0, 0}, color);
    painter.restore();
}

const QString* TileView::stateNote(const Context& context) const {
    // A folder read whole has a note too when it holds one that was not.
    if (!context.stateNotes || context.stateNotes->empty() || !tile_.identity.node)
        return nullptr;
    const auto found = context.stateNotes->find(*tile_.identity.node);
    return found == context.stateNotes->end() ? nullptr : &found->second;
}

QRectF TileView::markArea(bool top) const {
    const double diameter = badgeSymbolSize + 2 * badgePadding;
    const double x = size_.width() - badgeMargin - diameter;
    const double y = top ? badgeMargin : size_.height() - badgeMargin - diameter;
    return {x, y, diameter, diameter};
}

void TileView::paintMark(QPainter& painter, const Context& context, std::string_view symbol,
                         const QColor& fill, bool top) const {
    const auto area = markArea(top);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(area);
    if (!context.symbols)
        return;
    const auto pixmap = context.symbols->pixmap(symbol, badgeSymbolSize, Qt::white, context.devicePixelRatio);
    const QPointF corner = area.topLeft() + QPointF(badgePadding, badgePadding);
    const auto transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale) {
        painter.drawPixmap(corner, pixmap);
        return;
    }
    // The symbol lands on whole device pixels, rounded half up as the raster engine rounds it, but
    // with room for the last bits of a sum: a tile's kept pixels are painted through another
    // translation, and a corner on a half pixel must land on the same pixel either way.
    const auto device = transform.map(corner);
    const auto whole = [](double value) { return std::floor(value + 0.5 + 1e-6); };
    painter.save();
    painter.resetTransform();
    const double ratio = painter.device()->devicePixelRatio();
    painter.drawPixmap(QPointF(whole(device.x()), whole(device.y())) / ratio, pixmap);
    painter.restore();
}

QRectF TileView::spinnerArea() const {
    // The pen's half width and a pixel of antialiasing beyond the circle.
    return spinnerCircle().adjusted(-2, -2, 2, 2);
}

QRectF TileView::spinnerCircle() const {
    return {size_.width() / 2 - spinnerDiameter / 2.0, size_.height() / 2 - spinnerDiameter / 2.0,
            spinnerDiameter, spinnerDiameter};
}

void TileView::paintSpinner(QPainter& painter, const Context& context) const {
    if (!showsSpinner() || !context.spinnerAngle)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity());
    const auto circle = spinnerCircle();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.3), 2));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Angles in sixteenths of a degree, counter-clockwise: the arc turns clockwise as the angle grows.
    painter.drawArc(circle, static_cast<int>(-*context.spinnerAngle * 16), 100 * 16);
    painter.restore();
}

void TileView::paintBorder(QPainter& painter, const Context& context) const {
    painter.setBrush(Qt::NoBrush);
    for (const auto& stroke : border(context.accent)) {
        // Inside the edge: the line's outer side lies on the shape.
        const double by = stroke.inset + stroke.width / 2;
        const auto shape = roundedShape(QRectF(QPointF(0, 0), size_).adjusted(by, by, -by, -by),
                                        std::max(0.0, cornerRadius() - by));
        QPen pen(stroke.color, stroke.width);
        // Qt measures dashes in line widths.
        QList<qreal> dashes;
        for (const auto dash : stroke.dashes)
            dashes.push_back(dash / stroke.width);
        if (!dashes.empty())
            pen.setDashPattern(dashes);
        painter.strokePath(shape, pen);
    }
}

} // namespace sorvik
