/*
 * Fills a combo box with titles that carry their numbers as item data and translates both ways: a
 * pick leaves as a number, and setValue finds the item for one.
 */
#include "Sorvik/Settings/SettingsPicker.hpp"

#include <QSignalBlocker>

namespace sorvik {

SettingsPicker::SettingsPicker(const QString& label, const std::vector<Choice>& choices, QWidget* parent)
    : QWidget(parent), label_(label) {
    // Stored, searched and read back as qint64, so findData compares values of the same type.
    for (const auto& choice : choices)
        box_.addItem(choice.title, QVariant::fromValue(static_cast<qint64>(choice.value)));
    box_.setAccessibleName(label);
    box_.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label_.setBuddy(&box_);
    // Activation, unlike a change of index, also reports the choice already selected.
    connect(&box_, &QComboBox::activated, this,
            [this](int index) { emit chosen(box_.itemData(index).value<qint64>()); });
    row_.setContentsMargins(0, 0, 0, 0);
    row_.addWidget(&label_);
    row_.addStretch(1);
    row_.addWidget(&box_);
    setLayout(&row_);
}

void SettingsPicker::setValue(std::int64_t value) {
    // Also keeps index-change signals from anyone connected to box() directly.
    const QSignalBlocker blocker(box_);
    box_.setCurrentIndex(box_.findData(QVariant::fromValue(static_cast<qint64>(value))));
}

} // namespace sorvik
