// The card over the bottom edge of the storage map that names the tile under the pointer: its
// category, name, what it mostly holds, its size and its safety; for a folder the scan did not read
// whole, its state and the reason instead of what it holds, and its size as a lower bound. It takes no
// pointer events, so it never steals the hover from the tile beneath it, and assistive technology skips it:
// each tile already says as much.
#pragma once

#include "Sorvik/Components/CategoryIcon.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/MapTile.hpp"
#include "Sorvik/Explorer/ScanStateNote.hpp"

#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace sorvik {

class MapHoverCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSize = 26;
    static constexpr int cornerRadius = 10;
    // Between the card and the map's edge.
    static constexpr int margin = 12;

    explicit MapHoverCard(QWidget* parent = nullptr);

    // Shows the card with the tile's facts, and the note of a tile not read whole.
    void showTile(const MapTile& tile, const std::optional<ScanStateNote>& note = std::nullopt);

    // "Documents · 3 items", or "Mostly Caches · 3 items" when the tile is coloured by its contents.
    static QString caption(const MapTile& tile);

    const ThemedLabel& name() const { return name_; }
    const ThemedLabel& captionLabel() const { return caption_; }
    const ThemedLabel& size() const { return size_; }
    const SafetyBadge& badge() const { return badge_; }
    const CategoryIcon& icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout row_;
    QVBoxLayout text_;
    CategoryIcon icon_;
    ThemedLabel name_;
    ThemedLabel caption_;
    ThemedLabel size_;
    SafetyBadge badge_;
};

} // namespace sorvik
