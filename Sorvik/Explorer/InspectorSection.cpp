/*
 * Lays the card out top to bottom with the heading as its first item, so rows added later through
 * addRow fall below it.
 */
#include "Sorvik/Explorer/InspectorSection.hpp"

namespace sorvik {

InspectorSection::InspectorSection(const QString& title, std::string symbolName, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 12, 8, parent),
      heading_(title, std::move(symbolName), TextStyle::headline) {
    setObjectName("inspectorSection." + title);
    setAccessibleName(title);
    heading_.setAccessibleDescription(QStringLiteral("heading"));
    content().addWidget(&heading_);
}

} // namespace sorvik
