/*
 * Keeps one entry per tile identity and decides whether a frame may copy a tile's earlier pixels.
 * A frame starts with `beginFrame`; then `sprite` is asked for each tile, and where it gives
 * nothing the painted rows go to `keep`. `sprite` records the look and `keep` takes rows for that
 * recorded look alone, so rows offered without asking first are dropped. One mutex guards the
 * entries and counters, while the pixel copies run outside it.
 */
#include "Sorvik/Explorer/MapTileSprites.hpp"

#include <cstring>
#include <utility>

namespace sorvik {

namespace {

// QRectF's own comparison is fuzzy; a kept tile must have been drawn at exactly these places.
bool sameRect(const QRectF& one, const QRectF& other) {
    return one.x() == other.x() && one.y() == other.y() && one.width() == other.width() &&
           one.height() == other.height();
}

bool samePlaces(const std::vector<PlacedTile::Inner>& one, const std::vector<PlacedTile::Inner>& other) {
    return std::ranges::equal(one, other, [](const PlacedTile::Inner& a, const PlacedTile::Inner& b) {
        return sameRect(a.rect, b.rect) && a.inner == b.inner;
    });
}

} // namespace

bool operator==(const MapTileSprites::Look& one, const MapTileSprites::Look& other) {
    // Sizes and points are compared by component because the == of QSizeF and QPointF is fuzzy
    // too.
    return one.size.width() == other.size.width() && one.size.height() == other.size.height() &&
           one.within.x() == other.within.x() && one.within.y() == other.within.y() &&
           one.ratio == other.ratio && one.opacity == other.opacity && one.flags == other.flags &&
           one.appearance == other.appearance && one.accent == other.accent && one.under == other.under &&
           one.tile == other.tile && samePlaces(one.inner, other.inner) && one.note == other.note &&
           one.font == other.font;
}

void MapTileSprites::beginFrame() {
    const std::lock_guard lock(mutex_);
    // Must run before the frame number rises: with `frame_` at 7, an entry last asked for in frame
    // 6 goes and one from 7 stays. After the increment every entry would go.
    std::erase_if(kept_, [&](const auto& entry) { return entry.second.lastFrame < frame_; });
    ++frame_;
    copied_ = 0;
}

std::size_t MapTileSprites::copiedInFrame() {
    const std::lock_guard lock(mutex_);
    return copied_;
}

std::optional<QImage> MapTileSprites::sprite(const Look& look) {
    const std::lock_guard lock(mutex_);
    auto [found, added] = kept_.try_emplace(look.tile.identity);
    auto& kept = found->second;
    // A changed look replaces the whole entry, so half-gathered rows of the old look go with it.
    if (added || !(kept.look == look)) {
        kept = Kept{.look = look, .lastFrame = frame_};
        return std::nullopt;
    }
    kept.lastFrame = frame_;
    if (!kept.image)
        return std::nullopt;
    // The first slice to ask swaps in the current frame number and is counted; later slices find
    // it there and are not.
    if (std::exchange(kept.copiedFrame, frame_) != frame_)
        ++copied_;
    return kept.image;
}

void MapTileSprites::keep(const Look& look, const QImage& image, const QRect& pixels, const QRect& rows) {
    if (!image.rect().contains(pixels) || !pixels.contains(rows) || rows.left() != pixels.left() ||
        rows.width() != pixels.width())
        return;
    Kept* kept = nullptr;
    uchar* bits = nullptr;
    qsizetype stride = 0;
    std::vector<int> taken;
    {
        const std::lock_guard lock(mutex_);
        const auto found = kept_.find(look.tile.identity);
        if (found == kept_.end())
            return;
        kept = &found->second;
        if (kept->image || !(kept->look == look))
            return;
        // The first piece of a frame starts a fresh buffer, dropping rows from an earlier frame
        // that never became whole.
        if (std::exchange(kept->fillingFrame, frame_) != frame_) {
            kept->filling = QImage(pixels.size(), image.format());
            kept->given.assign(static_cast<std::size_t>(pixels.height()), false);
            kept->rowsLeft = kept->given.size();
        }
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const auto row = static_cast<std::size_t>(y - pixels.top());
            // A row offered twice is copied and counted once.
            if (kept->given[row])
                continue;
            kept->given[row] = true;
            taken.push_back(y);
        }
        // The writable `bits` may detach the image, so it is called under the lock and the threads
        // then share the plain address.
        bits = kept->filling.bits();
        stride = kept->filling.bytesPerLine();
    }
    // The rows are copied outside the lock, so that the threads of a frame copy theirs at once; each
    // thread writes only the rows it took, and no frame begins before the last one ends.
    const auto bytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
    for (const int y : taken)
        std::memcpy(bits + (y - pixels.top()) * stride,
                    reinterpret_cast<const QRgb*>(image.constScanLine(y)) + pixels.left(), bytes);
    const std::lock_guard lock(mutex_);
    // Rows are subtracted only after they are copied, so whichever thread reaches zero knows that
    // all pixels are in place.
    kept->rowsLeft -= taken.size();
    // A thread that took no rows must not finish the entry: with the count already at zero, it
    // would replace the finished image with the emptied buffer.
    if (kept->rowsLeft == 0 && !taken.empty()) {
        kept->image = std::exchange(kept->filling, {});
        kept->given.clear();
    }
}

} // namespace sorvik
