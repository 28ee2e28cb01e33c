// The card above the suggestions: what the suggestions would free, how much of it is regenerable,
// how many items the review holds, and the way to the review.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/SymbolButton.hpp"

#include <cstdint>

namespace sorvik {

class SuggestionsSummaryCard final : public Card {
    Q_OBJECT

public:
    explicit SuggestionsSummaryCard(QWidget* parent = nullptr);

    void setFigures(std::int64_t reclaimableBytes, std::int64_t safeReclaimableBytes, std::int64_t inReview);

    StatTile& reclaimable() { return reclaimable_; }
    StatTile& regenerable() { return regenerable_; }
    StatTile& inReview() { return inReview_; }
    SymbolButton& openReview() { return openReview_; }

private:
    StatTile reclaimable_;
    StatTile regenerable_;
    StatTile inReview_;
    SymbolButton openReview_;
};

} // namespace sorvik
