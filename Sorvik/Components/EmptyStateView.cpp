/*
 * The constructor builds the whole view as one column, with equal stretches above and below that
 * keep the group centred vertically. The parts are members of the view, and the layout makes them
 * its children when it is installed at the end.
 */
#include "Sorvik/Components/EmptyStateView.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

namespace {

constexpr int symbolSize = 48;

} // namespace

EmptyStateView::EmptyStateView(const QString& title, const QString& message, std::string symbolName,
                               std::optional<QString> actionTitle, std::function<void()> action,
                               QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbolName), symbolSize, Theme::secondaryLabel()),
      message_(message, TextStyle::body, Theme::secondaryLabel()), action_(std::move(action)) {
    setObjectName("emptyState");
    setAccessibleName(title);
    column_.setSpacing(8);
    column_.addStretch();
    column_.addWidget(&symbol_, 0, Qt::AlignHCenter);
    column_.addSpacing(4);

    // Plain text is set so that a title containing markup shows its characters as they are.
    title_.setTextFormat(Qt::PlainText);
    title_.setText(title);
    title_.setFont(textFont(TextStyle::title2, QFont::DemiBold));
    title_.setAlignment(Qt::AlignHCenter);
    title_.setWordWrap(true);
    column_.addWidget(&title_);

    message_.setAlignment(Qt::AlignHCenter);
    message_.setWordWrap(true);
    column_.addWidget(&message_);

    // The member is tested because the parameter has already been moved from. Without both title
    // and action the button is never made, so the click handler cannot call an empty function.
    if (actionTitle && action_) {
        button_.emplace(*actionTitle);
        button_->setObjectName("emptyStateAction");
        button_->setAccessibleName(*actionTitle);
        button_->setDefault(true);
        button_->setMinimumHeight(button_->sizeHint().height() + 8);
        connect(&*button_, &QPushButton::clicked, this, [this] { action_(); });
        column_.addSpacing(8);
        column_.addWidget(&*button_, 0, Qt::AlignHCenter);
    }
    column_.addStretch();
    setLayout(&column_);
}

} // namespace sorvik
