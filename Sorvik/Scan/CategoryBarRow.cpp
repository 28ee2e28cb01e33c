/*
 * Lays out a category's icon, name, bar and size in one row, with the name and size at fixed
 * widths and the bar taking the rest. Rows are built one by one and then lined up together by
 * alignNames.
 */
#include "Sorvik/Scan/CategoryBarRow.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <algorithm>

namespace sorvik {

CategoryBarRow::CategoryBarRow(const CategoryAggregate& aggregate, std::int64_t total, QWidget* parent)
    : QWidget(parent), category_(aggregate.category), icon_(aggregate.category, iconSize),
      name_(QString::fromStdString(displayName(aggregate.category)), TextStyle::body),
      bar_(aggregate.category, aggregate.allocatedBytes, total) {
    setObjectName("categoryRow." + QString::fromUtf8(rawValue(aggregate.category)));
    row_.setContentsMargins(0, 0, 0, 0);
    row_.setSpacing(10);
    row_.addWidget(&icon_);

    const auto& displayed = name_.wholeText();
    name_.setFixedWidth(std::max(nameWidth, name_.sizeHint().width()));
    row_.addWidget(&name_);
    row_.addWidget(&bar_, 1);

    const auto size = DisplayFormat::bytes(aggregate.allocatedBytes);
    // The desktop's sans fonts draw figures of equal width, so the sizes of the rows line up.
    size_.setFont(textFont(TextStyle::body));
    size_.setTextFormat(Qt::PlainText);
    size_.setText(size);
    size_.setFixedWidth(sizeWidth);
    size_.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row_.addWidget(&size_);
    setLayout(&row_);

    // The sentence uses the whole name, as the label may show it cut short.
    setAccessibleName(localizedPlural(aggregate.itemCount, "%@, %@, %lld item", "%@, %@, %lld items",
                                      {displayed.toStdString(), size.toStdString(), aggregate.itemCount}));
}

// Runs once the rows exist, as it must know the widest name before it sets any width. Names of 150
// and 230 both get 230; names of 150 and 170 both get 190, the minimum.
void CategoryBarRow::alignNames(const std::vector<std::unique_ptr<CategoryBarRow>>& rows) {
    int widest = nameWidth;
    for (const auto& row : rows)
        widest = std::max(widest, row->name_.sizeHint().width());
    for (const auto& row : rows)
        row->name_.setFixedWidth(widest);
}

} // namespace sorvik
