/*
 * Builds the tile from a header line, a figure and an optional detail, of which only the figure
 * changes later. Each change runs describe() again, so the accessible name keeps up with the text.
 */
#include "Sorvik/Components/StatTile.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

StatTile::StatTile(const QString& title, const QString& value, std::optional<QString> detail,
                   std::optional<std::string> symbolName, QWidget* parent)
    : QWidget(parent), title_(title, TextStyle::subheadline, Theme::secondaryLabel()) {
    setObjectName("statTile");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(4);
    header_.setSpacing(6);
    if (symbolName) {
        symbol_.emplace(std::move(*symbolName), title_.fontMetrics().height(), Theme::secondaryLabel());
        header_.addWidget(&*symbol_);
    }
    header_.addWidget(&title_);
    header_.addStretch();
    // header_ is declared after column_ and so destroyed first, taking itself out of it; a layout
    // deletes the items it still holds.
    column_.addLayout(&header_);

    // Characters such as < in a value are shown, not read as markup.
    value_.setTextFormat(Qt::PlainText);
    value_.setFont(textFont(TextStyle::title2, QFont::DemiBold));
    value_.setText(value);
    column_.addWidget(&value_);
    if (detail) {
        detail_.emplace(*detail, TextStyle::caption, Theme::secondaryLabel());
        detail_->setWordWrap(true);
        column_.addWidget(&*detail_);
    }
    setLayout(&column_);
    describe();
}

void StatTile::setValue(const QString& value) {
    if (value == value_.text())
        return;
    value_.setText(value);
    describe();
}

// One element: the title, the figure and the detail read together.
void StatTile::describe() {
    // For example "Files", "12" and "in use" give "Files, 12, in use".
    QStringList parts{title_.text(), value_.text()};
    if (detail_)
        parts << detail_->text();
    setAccessibleName(parts.join(", "));
}

} // namespace sorvik
