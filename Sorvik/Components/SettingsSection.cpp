/*
 * Stacks an optional header over a card. Whether there is a header is settled at construction,
 * while rows can be added later through addRow() or the layout that rows() returns.
 */
#include "Sorvik/Components/SettingsSection.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

SettingsSection::SettingsSection(std::optional<QString> header, QWidget* parent)
    : QWidget(parent), card_(QBoxLayout::TopToBottom, 12, 8) {
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(6);
    if (header) {
        header_.emplace(*header, TextStyle::subheadline, Theme::secondaryLabel());
        header_->setFont(textFont(TextStyle::subheadline, QFont::DemiBold));
        // Indented to the rows' text, as a grouped form's headers are.
        header_->setContentsMargins(12, 0, 0, 0);
        // A section without a header gets no accessible name.
        setAccessibleName(*header);
        column_.addWidget(&*header_);
    }
    column_.addWidget(&card_);
    setLayout(&column_);
}

void SettingsSection::addRow(QWidget& row) {
    card_.content().addWidget(&row);
}

} // namespace sorvik
