// A card that shows its content only while open, under a header that opens and closes it. The
// open state belongs to the caller: the card reports each toggle and shows what it is given.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/DisclosureHeader.hpp"

#include <memory>
#include <optional>
#include <string>

namespace sorvik {

class DisclosureCard : public Card {
    Q_OBJECT
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged)

public:
    // Without an identifier the header is found by its title.
    DisclosureCard(const QString& title, std::string symbolName, std::unique_ptr<QWidget> content,
                   std::optional<QString> identifier = std::nullopt, QWidget* parent = nullptr);

    bool isExpanded() const { return header_.isExpanded(); }
    void setExpanded(bool expanded);

    DisclosureHeader& header() { return header_; }
    QWidget& contentWidget() { return *content_; }

signals:
    void expandedChanged(bool expanded);

private:
    DisclosureHeader header_;
    std::unique_ptr<QWidget> content_;
};

} // namespace sorvik
