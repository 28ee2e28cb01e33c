// A list of cleanup rows over a model of its own: as tall as its rows while the screen has room,
// scrolling inside itself once it has not. Only the rows in view are drawn. A row's control answers
// a click, or Space on the row the keyboard is on.
#pragma once

#include "Sorvik/Cleanup/CleanupRowDelegate.hpp"
#include "Sorvik/Cleanup/CleanupRowModel.hpp"
#include "Sorvik/Components/CardListView.hpp"

#include <vector>

namespace sorvik {

class CleanupList final : public CardListView {
    Q_OBJECT

public:
    explicit CleanupList(QWidget* parent = nullptr);

    CleanupRowModel& rows() { return model_; }
    const CleanupRowModel& rows() const { return model_; }
    CleanupRowDelegate& delegate() { return delegate_; }
    void setRows(std::vector<CleanupRow> rows);
    // Where the row's control is drawn, in the viewport's coordinates; empty without one.
    QRect controlRect(int row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The control of the row was clicked or pressed.
    void activated(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int contentHeight(int width) const;

    CleanupRowModel model_;
    CleanupRowDelegate delegate_;
    // The content height at the last width asked; the rows are many, the widths few.
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
};

} // namespace sorvik
