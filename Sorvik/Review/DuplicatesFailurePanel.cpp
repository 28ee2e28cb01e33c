/*
 * Stacks the message over its button, centred by equal stretches above and below.
 */
#include "Sorvik/Review/DuplicatesFailurePanel.hpp"

#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

DuplicatesFailurePanel::DuplicatesFailurePanel(const QString& message, QWidget* parent)
    // Shown as the controller holds it: not looked up again.
    : QWidget(parent), message_(message, TextStyle::body), tryAgain_(localized("Try Again")) {
    setObjectName("duplicatesFailure");
    message_.setObjectName("duplicatesFailureMessage");
    message_.setWordWrap(true);
    message_.setAlignment(Qt::AlignHCenter);
    message_.setMaximumWidth(520);
    column_.setSpacing(12);
    column_.addStretch(1);
    column_.addWidget(&message_, 0, Qt::AlignHCenter);
    column_.addWidget(&tryAgain_, 0, Qt::AlignHCenter);
    column_.addStretch(1);
    // The layout and both widgets are members, destroyed before the QWidget base, so the base
    // doesn't try to delete them as its children.
    setLayout(&column_);
}

} // namespace sorvik
