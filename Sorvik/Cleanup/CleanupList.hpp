// A list of cleanup rows over a model of its own: as tall as its rows while the screen has room,
// scrolling inside itself once it has not. Only the rows in view are drawn. A row's control answers
// a click, or Space on the row the keyboard is on.
#pragma once

#include "Sorvik/Cleanup/CleanupRowDelegate.hpp"
#include "Sorvik/Cleanup/CleanupRowModel.hpp"
#include "Sorvik/Components/TargetListView.hpp"

#include <vector>

namespace sorvik {

class CleanupList final : public TargetListView<CleanupRowModel, CleanupRowDelegate> {
    Q_OBJECT

public:
    explicit CleanupList(QWidget* parent = nullptr);

    void setRows(std::vector<CleanupRow> rows);
    QRect targetRect(int row, Target target) const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The control of the row was clicked or pressed.
    void activated(int row);

private:
    void clicked(int row, Target target) override;
    int contentHeight(int width) const;
    // Measures rows `first` to `last` at the measured width as they come, and forgets them as they
    // go; nothing while no width is measured.
    void measure(int first, int last);
    void forget(int first, int last);

    // Each row's height at the last width asked, and their sum: the rows are many, the widths few,
    // and a change measures only the rows it brings.
    mutable int measuredWidth_ = -1;
    mutable std::vector<int> heights_;
    mutable int measuredHeight_ = 0;
};

} // namespace sorvik
