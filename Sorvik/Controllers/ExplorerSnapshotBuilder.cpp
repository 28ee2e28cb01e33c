/*
 * Reads one folder from the scan tree and turns it into rows and map tiles. build sorts light
 * pairs of id and size, makes the full records in that order, and walks them once to cut the
 * tiles, so the tiles follow the rows' order. Each container tile gets its largest children as
 * inner tiles, whose colours come from a descent into their own largest content, and may take its
 * own colour from them. Sizes are read in the one size mode the builder was given.
 */
#include "Sorvik/Controllers/ExplorerSnapshotBuilder.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PageMapping.hpp"

#include <algorithm>
#include <utility>

namespace sorvik {

std::optional<ExplorerSnapshot> ExplorerSnapshotBuilder::build(NodeID focus, std::int64_t revision) {
    if (!reader_.contains(focus))
        return std::nullopt;
    auto focusNode = reader_.node(focus);
    if (!focusNode)
        return std::nullopt;

    ExplorerSnapshot snapshot{.focus = std::move(*focusNode), .revision = revision};
    for (const auto id : reader_.ancestry(focus))
        if (auto node = reader_.node(id))
            snapshot.breadcrumbs.push_back(std::move(*node));

    // Ordered by size before the records are made: sorting a folder of many children moves small
    // pairs instead of whole records.
    std::vector<Sized> order;
    // Children of size 0 stay in the rows, so the table lists them; the map leaves them out
    // further down.
    for (const auto child : reader_.children(focus))
        if (!reader_.isRemoved(child))
            order.push_back({child, reader_.size(child, mode_)});
    std::stable_sort(order.begin(), order.end(),
                     [](const Sized& a, const Sized& b) { return a.size > b.size; });
    // A large folder's records fill tens of megabytes of fresh memory: mapped in one call, not
    // faulted in page by page.
    PageMapping::reserveMapped(snapshot.rows, order.size());
    for (const auto& child : order)
        if (auto node = reader_.node(child.id))
            snapshot.rows.push_back(std::move(*node));

    // Rows come largest first, so what exceeds the limit is the smallest content. With 125 rows
    // above size 0, the first 120 become tiles and the last 5 are summed into the aggregate. Rows
    // of size 0 are skipped before the limit is checked and are not counted among the others.
    std::int64_t othersCount = 0;
    std::int64_t othersSize = 0;
    for (const auto& row : snapshot.rows) {
        const auto size = row.size(mode_);
        if (size <= 0)
            continue;
        if (snapshot.tiles.size() == maximumNodeTiles) {
            othersSize += size;
            ++othersCount;
            continue;
        }
        snapshot.tiles.push_back(nodeTile(row, size));
    }
    if (othersCount > 0)
        snapshot.tiles.push_back(aggregateTile(othersCount, othersSize));
    return snapshot;
}

// A chain of folders without definite rules is asked at depths 0, 1, 2, 3 and 4, and the one at 4
// answers with its own category. An answer from a descent thus depends on the depth it was asked
// at, but the memo is keyed by id alone. That holds within a build because a node lies at one
// fixed depth below its tile.
FileCategory ExplorerSnapshotBuilder::displayCategory(NodeID id, int depth) {
    if (const auto found = memo_.find(id); found != memo_.end())
        return found->second;
    const auto own = reader_.classification(id);
    if (isDefinite(own) || depth > deepestDescent || !reader_.flags(id).contains(NodeFlags::directory))
        return own.category;

    std::optional<Sized> largest;
    for (const auto child : reader_.children(id)) {
        if (reader_.isRemoved(child))
            continue;
        const auto size = reader_.size(child, mode_);
        // The strict comparison keeps the first child among equals. A folder whose children all
        // have size 0 finds no largest and falls back to its own category.
        if (size > 0 && (!largest || size > largest->size))
            largest = Sized{child, size};
    }
    const auto answer = largest ? displayCategory(largest->id, depth + 1) : own.category;
    memo_.emplace(id, answer);
    return answer;
}

bool ExplorerSnapshotBuilder::isDefinite(CompactClassification classification) {
    return classification.hasRule() && !classification.traits.contains(ClassificationTraits::fallback);
}

std::vector<ExplorerSnapshotBuilder::Sized> ExplorerSnapshotBuilder::sizedChildren(NodeID id) const {
    std::vector<Sized> children;
    for (const auto child : reader_.children(id)) {
        if (reader_.isRemoved(child))
            continue;
        if (const auto size = reader_.size(child, mode_); size > 0)
            children.push_back({child, size});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Sized& a, const Sized& b) { return a.size > b.size; });
    return children;
}

// The tile's level is provisional: a safety pass may replace it later. The levels of the inner
// tiles come from the stored classification and are not touched by that.
MapTile ExplorerSnapshotBuilder::nodeTile(const FileNode& row, std::int64_t size) {
    MapTile tile{.identity = MapTile::Identity::of(row.id),
                 .name = row.name,
                 .size = size,
                 .category = row.compactClassification.category,
                 .safety = row.effectiveSafety(),
                 .kind = row.kind,
                 .state = row.scanState,
                 .flags = row.flags,
                 .itemCount = row.isContainer() ? row.childCount : row.fileCount};
    if (row.isContainer()) {
        auto children = sizedChildren(row.id);
        // The minimum makes this a cut only; a plain resize to 36 would pad a folder of 10
        // children with 26 empty entries.
        children.resize(std::min(children.size(), maximumInnerTiles));
        for (const auto& child : children)
            tile.inner.push_back({.size = child.size,
                                  .category = displayCategory(child.id, 0),
                                  .safety = reader_.classification(child.id).safety});
    }
    // The check for empty inner tiles also guards largestInnerCategory, which needs at least one.
    tile.displayCategory = isDefinite(row.compactClassification) || tile.inner.empty()
                               ? tile.category
                               : largestInnerCategory(tile.inner);
    return tile;
}

MapTile ExplorerSnapshotBuilder::aggregateTile(std::int64_t count, std::int64_t size) {
    return {.identity = MapTile::Identity::others(),
            .name = L10n::plural("%lld more items", count, "%lld more item", "%lld more items", {count}),
            .size = size,
            .category = FileCategory::unknown,
            .displayCategory = FileCategory::unknown,
            .safety = SafetyLevel::reviewRequired,
            .kind = NodeKind::smallItems,
            .state = ScanState::complete,
            .flags = NodeFlags::smallItems,
            .itemCount = count};
}

FileCategory ExplorerSnapshotBuilder::largestInnerCategory(const std::vector<MapTile::Inner>& inner) {
    // Totals in the order the categories first appear, so a tie goes to the larger tile's.
    std::vector<std::pair<FileCategory, std::int64_t>> totals;
    for (const auto& tile : inner) {
        const auto found = std::find_if(totals.begin(), totals.end(),
                                        [&](const auto& total) { return total.first == tile.category; });
        if (found == totals.end())
            totals.emplace_back(tile.category, tile.size);
        else
            found->second += tile.size;
    }
    // max_element returns the first of equal maxima. Inner tiles of 50 in one category and 30 and
    // 20 in another total 50 each, and the category of the 50 tile wins because it was entered
    // first.
    return std::max_element(totals.begin(), totals.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

} // namespace sorvik
