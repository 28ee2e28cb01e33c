// A titled card of the inspector: its symbol and title as a heading over the rows it is given.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"

#include <string>

namespace sorvik {

class InspectorSection : public Card {
    Q_OBJECT

public:
    InspectorSection(const QString& title, std::string symbolName, QWidget* parent = nullptr);

    QString title() const { return heading_.text(); }
    // Adds a row under the heading; the section owns it.
    void addRow(QWidget* row) { content().addWidget(row); }

private:
    SymbolLabel heading_;
};

} // namespace sorvik
