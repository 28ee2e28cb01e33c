/*
 * Lays out a label and its value in one row and mirrors both into the accessible name and
 * description.
 */
#include "Sorvik/Components/LabeledValue.hpp"

namespace sorvik {

LabeledValue::LabeledValue(const QString& label, QWidget* parent)
    : QWidget(parent), label_(label, TextStyle::body) {
    row_.setContentsMargins(0, 0, 0, 0);
    row_.setSpacing(12);
    row_.addWidget(&label_);
    row_.addStretch(1);
    value_.emplace(QString(), TextStyle::body);
    row_.addWidget(&*value_);
    setLayout(&row_);
    setAccessibleName(label);
}

void LabeledValue::setValue(const QString& value, std::optional<ThemeColor> color) {
    setAccessibleDescription(value);
    if (color != valueColor_) {
        valueColor_ = std::move(color);
        // Destroying the old label also takes it out of the row, so the new one is appended after
        // the stretch, at the trailing edge again.
        value_.emplace(QString(), TextStyle::body, valueColor_);
        row_.addWidget(&*value_);
    }
    value_->setText(value);
}

} // namespace sorvik
