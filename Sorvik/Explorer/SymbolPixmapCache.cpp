/*
 * Renders a symbol on the first request for its name, size, colour and pixel ratio, then returns
 * the kept copy.
 */
#include "Sorvik/Explorer/SymbolPixmapCache.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"

namespace sorvik {

const QPixmap& SymbolPixmapCache::pixmap(std::string_view name, int size, const QColor& color,
                                         qreal devicePixelRatio) {
    Key key{std::string(name), size, color.rgba(), devicePixelRatio};
    const auto found = pixmaps_.find(key);
    if (found != pixmaps_.end())
        return found->second;
    // Map nodes stay put, so references returned earlier survive this insertion.
    return pixmaps_.emplace(std::move(key), SystemSymbol::pixmap(name, size, color, devicePixelRatio))
        .first->second;
}

} // namespace sorvik
