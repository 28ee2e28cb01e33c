#include "Sorvik/Scan/CategoriesCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <algorithm>
#include <span>

namespace sorvik {

CategoriesCard::CategoriesCard(const std::vector<CategoryAggregate>& categories, std::int64_t total,
                               QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 12, parent),
      title_(DisplayFormat::text("Largest Categories"), "chart.bar.xaxis", TextStyle::headline) {
    setObjectName("categoriesCard");
    // The heading spans the card, so that its height follows the width it is given.
    content().addWidget(&title_);
    // Every category the summary keeps has items or bytes: one of sparse or empty files, which take
    // nothing on disk, is listed with its items.
    const auto shown = std::span(categories).first(std::min(categories.size(), maximumRows));
    if (shown.empty()) {
        empty_.emplace(DisplayFormat::text("No data yet."), TextStyle::body, Theme::secondaryLabel());
        content().addWidget(&*empty_);
    }
    // The summary keeps its categories largest first; they are shown as kept.
    const auto measure = std::max<std::int64_t>(total, 1);
    for (const auto& aggregate : shown) {
        rows_.push_back(std::make_unique<CategoryBarRow>(aggregate, measure));
        content().addWidget(rows_.back().get());
    }
    CategoryBarRow::alignNames(rows_);
}

} // namespace sorvik
