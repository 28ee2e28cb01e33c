// The largest file categories of a session, one bar row each against the session's size on disk,
// in the order the summary keeps them, those with items but no bytes on disk included.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Scan/CategoryBarRow.hpp"
#include "SorvikCore/CategoryAggregate.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sorvik {

class CategoriesCard : public Card {
    Q_OBJECT

public:
    static constexpr std::size_t maximumRows = 10;

    CategoriesCard(const std::vector<CategoryAggregate>& categories, std::int64_t total,
                   QWidget* parent = nullptr);

    const std::vector<std::unique_ptr<CategoryBarRow>>& rows() const { return rows_; }
    // Present only without categories.
    const ThemedLabel* emptyText() const { return empty_ ? &*empty_ : nullptr; }

private:
    SymbolLabel title_;
    std::optional<ThemedLabel> empty_;
    std::vector<std::unique_ptr<CategoryBarRow>> rows_;
};

} // namespace sorvik
