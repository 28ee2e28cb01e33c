// The list's column titles: a title longer than its column leaves room is cut short with an
// ellipsis, where the style would draw it whole and let the column's edge cut it off; each title is
// whole in its tooltip. Main thread.
#pragma once

#include <QHeaderView>

namespace sorvik {

class NodeTableHeader final : public QHeaderView {
    Q_OBJECT

public:
    explicit NodeTableHeader(QWidget* parent = nullptr);

    // The title as drawn in the column's section.
    QString shownTitle(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

} // namespace sorvik
