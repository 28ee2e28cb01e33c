#include "Sorvik/Scan/CategoriesCard.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Scan/DisplayFormat.hpp"

#include <algorithm>

namespace sorvik {

CategoriesCard::CategoriesCard(const std::vector<CategoryAggregate>& categories, std::int64_t total,
                               QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 12, parent),
      title_(DisplayFormat::text("Largest Categories"), "chart.bar.xaxis", TextStyle::headline) {
    setObjectName("categoriesCard");
    content().addWidget(&title_, 0, Qt::AlignLeft);
    if (categories.empty()) {
        empty_.emplace(DisplayFormat::text("No data yet."), TextStyle::body, Theme::secondaryLabel());
        content().addWidget(&*empty_);
    }
    // The summary keeps its categories largest first; they are shown as kept.
    const auto shown = std::min(categories.size(), maximumRows);
    const auto measure = std::max<std::int64_t>(total, 1);
    for (std::size_t i = 0; i < shown; ++i) {
        rows_.push_back(std::make_unique<CategoryBarRow>(categories[i], measure));
        content().addWidget(rows_.back().get());
    }
}

} // namespace sorvik
