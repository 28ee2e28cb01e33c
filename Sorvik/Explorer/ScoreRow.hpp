// One score from 0 to 1 in the inspector: its title and percentage, a bar in its colour, and the
// sentence that describes it, which is also what assistive technologies read for the whole row.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace sorvik {

class ScoreRow : public QWidget {
    Q_OBJECT

public:
    // Without a tint the bar is drawn in the accent colour.
    ScoreRow(const QString& title, double value, std::optional<ThemeColor> tint, const QString& description,
             QWidget* parent = nullptr);

    // The value as a whole percentage in the current locale.
    QString percentage() const { return percent_.text(); }
    int barValue() const { return bar_.value(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void tintBar();

    QVBoxLayout column_;
    ThemedLabel title_;
    ThemedLabel percent_;
    QProgressBar bar_;
    ThemedLabel description_;
    const std::optional<ThemeColor> tint_;
};

} // namespace sorvik
