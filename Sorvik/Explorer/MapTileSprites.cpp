#include "Sorvik/Explorer/MapTileSprites.hpp"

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
    return one.size.width() == other.size.width() && one.size.height() == other.size.height() &&
           one.within.x() == other.within.x() && one.within.y() == other.within.y() &&
           one.ratio == other.ratio && one.opacity == other.opacity && one.flags == other.flags &&
           one.appearance == other.appearance && one.accent == other.accent &&
           one.spinnerAngle == other.spinnerAngle && one.under == other.under && one.tile == other.tile &&
           samePlaces(one.inner, other.inner) && one.note == other.note && one.font == other.font;
}

void MapTileSprites::beginFrame() {
    const std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const auto& entry) { return entry.second.lastFrame < frame_; });
    ++frame_;
    copied_ = 0;
}

std::size_t MapTileSprites::copiedInFrame() {
    const std::lock_guard lock(mutex_);
    return copied_;
}

std::optional<QImage> MapTileSprites::sprite(const Look& look, const std::function<QImage()>& paint) {
    {
        const std::lock_guard lock(mutex_);
        auto [found, added] = kept_.try_emplace(look.tile.identity);
        auto& kept = found->second;
        if (added || !(kept.look == look)) {
            // A tile seen once in a look, as while the pointer crosses it, may never be seen so again.
            kept = Kept{.look = look, .firstFrame = frame_, .lastFrame = frame_};
            return std::nullopt;
        }
        kept.lastFrame = frame_;
        if (kept.firstFrame == frame_)
            return std::nullopt;
        if (kept.image) {
            if (std::exchange(kept.copiedFrame, frame_) != frame_)
                ++copied_;
            return kept.image;
        }
    }
    // Painted outside the lock so the other threads go on; two slices of one tile may both paint it.
    auto painted = paint();
    const std::lock_guard lock(mutex_);
    auto found = kept_.find(look.tile.identity);
    if (found != kept_.end() && found->second.look == look && !found->second.image)
        found->second.image = painted;
    return painted;
}

} // namespace sorvik
