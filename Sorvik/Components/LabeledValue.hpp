// A label and its value on one line, the value at the trailing edge, read by assistive
// technologies as "label: value".
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"

#include <QHBoxLayout>
#include <QWidget>
#include <optional>

namespace sorvik {

class LabeledValue : public QWidget {
    Q_OBJECT

public:
    explicit LabeledValue(const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_.text(); }
    QString value() const { return value_->text(); }
    const std::optional<ThemeColor>& valueColor() const { return valueColor_; }
    // Without a colour the value is drawn in the text colour.
    void setValue(const QString& value, std::optional<ThemeColor> color = std::nullopt);

private:
    QHBoxLayout row_;
    ThemedLabel label_;
    std::optional<ThemeColor> valueColor_;
    // Rebuilt when the colour changes: a themed label keeps the colour it was made with.
    std::optional<ThemedLabel> value_;
};

} // namespace sorvik
