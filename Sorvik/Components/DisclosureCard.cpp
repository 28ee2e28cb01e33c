/*
 * A click on the header asks for the opposite of the current state, and the setter then updates
 * header and content together before it emits the signal. The header holds the only copy of the
 * open state, so the two cannot drift apart.
 */
#include "Sorvik/Components/DisclosureCard.hpp"

namespace sorvik {

namespace {

constexpr int padding = 12;
constexpr int spacing = 8;

} // namespace

DisclosureCard::DisclosureCard(const QString& title, std::string symbolName, std::unique_ptr<QWidget> content,
                               std::optional<QString> identifier, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, padding, spacing, parent), header_(title, std::move(symbolName)),
      content_(std::move(content)) {
    setObjectName("disclosureCard");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header_.setObjectName(identifier.value_or(title));
    // The constructor's parameter hides the method of the same name, hence the explicit this.
    this->content().addWidget(&header_);
    this->content().addWidget(content_.get());
    content_->setVisible(false);
    connect(&header_, &QAbstractButton::clicked, this, [this] { setExpanded(!isExpanded()); });
}

void DisclosureCard::setExpanded(bool expanded) {
    // Stopping here when nothing changes lets a listener write the reported value back without a
    // loop.
    if (expanded == isExpanded())
        return;
    header_.setExpanded(expanded);
    content_->setVisible(expanded);
    emit expandedChanged(expanded);
}

} // namespace sorvik
