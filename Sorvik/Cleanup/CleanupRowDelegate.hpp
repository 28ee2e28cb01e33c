// Draws the rows of the cleanup lists: headings, the review's item cards, journal entries and the
// plan's one-line skips, each with its one control (remove, the high-risk toggle, "Put Back") drawn
// in place. Only the rows in view are drawn, so a list of thousands costs what a screenful costs.
// Heights depend on the list's width: wrapped sentences take the lines they need.
#pragma once

#include "Sorvik/Cleanup/CleanupRow.hpp"
#include "Sorvik/Components/RowArtwork.hpp"
#include "Sorvik/Components/RowPainting.hpp"

#include <QStyledItemDelegate>
#include <array>

namespace sorvik {

class CleanupRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int sideInset = 24;
    static constexpr int maximumContentWidth = 980;

    // A row's one control; Space works it too.
    enum class Target { none, control };
    static constexpr std::array targets{Target::control};
    static constexpr std::array controls{Target::control};
    static constexpr std::array ticks{Target::control};
    static constexpr std::array<Target, 0> opens{};

    explicit CleanupRowDelegate(QObject* parent = nullptr);

    // The row's height across a list `width` wide.
    int height(const CleanupRow& row, int width) const;
    // Where the row's control lies inside the row's rectangle; empty for a row without one.
    QRect controlRect(const CleanupRow& row, const QRect& rect) const;
    // Where the keyboard's frame goes around the row at `rect`.
    RowPainting::FocusFrame focusFrame(const QModelIndex& index, const QRect& rect) const;
    // The width rows are measured at: the list's viewport.
    void setWidth(int width) { width_ = width; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeading(QPainter& painter, const CleanupRow::Heading& heading, const QRect& rect,
                      const QPalette& palette) const;
    void paintPlanned(QPainter& painter, const CleanupRow::Planned& planned, const QRect& rect,
                      const QStyleOptionViewItem& option) const;
    void paintSkipped(QPainter& painter, const CleanupRow::Skipped& skipped, const QRect& rect,
                      const QStyleOptionViewItem& option) const;
    void paintEntry(QPainter& painter, const CleanupRow::Entry& entry, const QRect& rect,
                    const QStyleOptionViewItem& option) const;
    void paintPlannedSkip(QPainter& painter, const CleanupRow::PlannedSkip& skip, const QRect& rect,
                          const QPalette& palette) const;

    int width_ = 800;
    RowArtwork artwork_;
};

} // namespace sorvik
