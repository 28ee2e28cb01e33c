#include "Sorvik/Explorer/NodeTableHeader.hpp"

#include <QStyleOptionHeader>

namespace sorvik {

NodeTableHeader::NodeTableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QString NodeTableHeader::shownTitle(int logicalIndex) const {
    QStyleOptionHeaderV2 option;
    initStyleOptionForIndex(&option, logicalIndex);
    return option.text;
}

void NodeTableHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The label's room in the section as the style lays it out, the sort indicator's left out.
    QStyleOptionHeader section = *option;
    section.rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    const auto label = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this);
    const auto title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    option->text = option->fontMetrics.elidedText(title, Qt::ElideRight, label.width());
}

} // namespace sorvik
