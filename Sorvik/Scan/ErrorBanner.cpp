/*
 * Sets out one failure as a row of symbol, wrapped message and button, and leaves what dismissing
 * means to the callback it was given.
 */
#include "Sorvik/Scan/ErrorBanner.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

ErrorBanner::ErrorBanner(const QString& message, std::function<void()> dismiss, QWidget* parent)
    : Card(QBoxLayout::LeftToRight, 12, 10, parent),
      symbol_("exclamationmark.octagon.fill", 20, Theme::warning()), message_(message, TextStyle::body),
      dismiss_(std::move(dismiss)) {
    setObjectName("scanErrorBanner");
    setAccessibleName(message);
    content().addWidget(&symbol_, 0, Qt::AlignVCenter);
    message_.setWordWrap(true);
    message_.setObjectName("scanErrorMessage");
    // The stretch of 1 gives spare width to the message; symbol and button take none.
    content().addWidget(&message_, 1, Qt::AlignVCenter);
    dismissButton_.setText(DisplayFormat::text("Dismiss"));
    dismissButton_.setObjectName("scanErrorDismiss");
    // The callback is called unchecked, so it must not be empty.
    connect(&dismissButton_, &QPushButton::clicked, this, [this] { dismiss_(); });
    content().addWidget(&dismissButton_, 0, Qt::AlignVCenter);
}

} // namespace sorvik
