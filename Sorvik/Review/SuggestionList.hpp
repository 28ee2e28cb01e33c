// The suggestions list: groups of candidate cards over a model of their own, the header of the
// group at the top pinned while its rows scroll under it. Only the rows in view are drawn. A click
// works the control under it, else opens or closes the row's details; the pointer over a row
// outlines it; two clicks open and close the details as two single clicks would. Space works the
// checkbox of the row the keyboard is on, Return opens its details, → and ← reach the buttons there.
#pragma once

#include "Sorvik/Components/TargetListView.hpp"
#include "Sorvik/Review/SuggestionRowDelegate.hpp"
#include "Sorvik/Review/SuggestionRowModel.hpp"

#include <optional>

namespace sorvik {

class SuggestionList final : public TargetListView<SuggestionRowModel, SuggestionRowDelegate> {
    Q_OBJECT

public:
    explicit SuggestionList(QWidget* parent = nullptr);

    void setRows(std::vector<SuggestionRow> rows);
    QRect targetRect(int row, Target target) const override;
    // The header drawn over the top of the viewport, when the group's own header has scrolled away.
    std::optional<int> pinnedHeader() const;
    QRect pinnedRect() const;
    int hoveredRow() const { return hovered_; }

signals:
    // A row's control, or the row itself, was clicked or pressed.
    void triggered(int row, SuggestionRowDelegate::Target target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The pinned header first.
    int rowAt(const QPoint& point) const override;
    void clicked(int row, Target target) override;
    QRect rowRect(int row) const;
    void setHovered(int row);

    int hovered_ = -1;
};

} // namespace sorvik
