// A labelled pop-up of fixed choices, each a title for a stored number (a byte count, an
// enumeration's index). It shows the choice of the value given and tells when the user picks one,
// also the one already selected.
#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace sorvik {

class SettingsPicker : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        QString title;
        std::int64_t value;
    };

    SettingsPicker(const QString& label, const std::vector<Choice>& choices, QWidget* parent = nullptr);

    QComboBox& box() { return box_; }
    // Selects the choice of the value without telling; none is selected when no choice has it.
    void setValue(std::int64_t value);
    // The title of the selected choice; empty when none is.
    QString selectedTitle() const { return box_.currentText(); }

signals:
    void chosen(std::int64_t value);

private:
    QHBoxLayout row_;
    QLabel label_;
    QComboBox box_;
};

} // namespace sorvik
