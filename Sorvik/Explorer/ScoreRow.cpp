/*
 * Builds the row once from a score and keeps its bar coloured. The same value feeds the percentage
 * and the bar, each rounded on its own scale, and neither changes after construction. Only the
 * colour is worked out again, when the row's palette changes.
 */
#include "Sorvik/Explorer/ScoreRow.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "SorvikCore/NumberFormatting.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

namespace sorvik {

namespace {

// Finer than whole percents: 0.004 reads 0% yet sets the bar to 4.
constexpr int steps = 1000;

} // namespace

// The value is clamped for the text and the bar alike, so 1.2 reads 100% and fills the bar.
ScoreRow::ScoreRow(const QString& title, double value, std::optional<ThemeColor> tint,
                   const QString& description, QWidget* parent)
    : QWidget(parent), title_(title, TextStyle::callout),
      percent_(
          QString::fromStdString(NumberFormatting::grouped(std::lround(std::clamp(value, 0.0, 1.0) * 100))) +
              "%",
          TextStyle::callout),
      description_(description, TextStyle::caption, Theme::secondaryLabel()), tint_(tint) {
    setObjectName("scoreRow." + title);
    setAccessibleName(description);
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(3);
    auto* heading = new QHBoxLayout; // owned by the column
    heading->addWidget(&title_);
    heading->addStretch(1);
    percent_.setFont(textFont(TextStyle::callout, QFont::DemiBold));
    heading->addWidget(&percent_);
    column_.addLayout(heading);
    bar_.setRange(0, steps);
    bar_.setValue(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * steps)));
    bar_.setTextVisible(false);
    bar_.setFixedHeight(6);
    bar_.setAccessibleName(description);
    column_.addWidget(&bar_);
    description_.setWordWrap(true);
    column_.addWidget(&description_);
    // The layout and widgets are members, destroyed before the QWidget base, which therefore finds
    // none of them left to delete as children.
    setLayout(&column_);
    tintBar();
}

void ScoreRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A colour set on the bar's own palette no longer follows the row's, so it has to be set again
    // here.
    if (event->type() == QEvent::PaletteChange)
        tintBar();
}

void ScoreRow::tintBar() {
    auto palette = bar_.palette();
    if (tint_)
        palette.setColor(QPalette::Highlight, tint_->resolved(this->palette()));
    else
        palette.setColor(QPalette::Highlight, this->palette().color(QPalette::Highlight));
    bar_.setPalette(palette);
}

} // namespace sorvik
