#include "Sorvik/Components/ProgressMessageView.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

ProgressMessageView::ProgressMessageView(const QString& message, QWidget* parent)
    : QWidget(parent), message_(message, TextStyle::callout, Theme::secondaryLabel()) {
    // No range: the bar shows that work goes on without saying how much is left.
    busy_.setRange(0, 0);
    busy_.setTextVisible(false);
    busy_.setFixedWidth(160);
    busy_.setAccessibleName(message);
    message_.setAlignment(Qt::AlignCenter);
    message_.setWordWrap(true);
    column_.setSpacing(10);
    column_.addStretch(1);
    column_.addWidget(&busy_, 0, Qt::AlignHCenter);
    column_.addWidget(&message_, 0, Qt::AlignHCenter);
    column_.addStretch(1);
    setLayout(&column_);
}

} // namespace sorvik
