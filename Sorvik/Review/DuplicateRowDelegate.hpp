// Draws the duplicate groups: each group's header with its figures, then its copies and its
// recommendation on one card. A copy shows "Keep" for the suggested keeper, else its Review
// checkbox, then its name and folder, a mark for a sensitive place, its date and a reveal button.
// Only the rows in view are drawn.
#pragma once

#include "Sorvik/Components/RowArtwork.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Review/DuplicateRow.hpp"

#include <QStyledItemDelegate>
#include <array>

namespace sorvik {

class DuplicateRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int sideInset = 24;
    static constexpr int maximumContentWidth = 980;

    enum class Target { none, checkbox, reveal, keeper, sensitive };
    static constexpr std::array targets{Target::checkbox, Target::reveal, Target::keeper, Target::sensitive};
    static constexpr std::array controls{Target::checkbox, Target::reveal};
    static constexpr std::array ticks{Target::checkbox};
    static constexpr std::array<Target, 0> opens{};

    using QStyledItemDelegate::QStyledItemDelegate;

    int height(const DuplicateRow& row, int width) const;
    QRect targetRect(const DuplicateRow& row, const QRect& rect, Target target) const;
    // Where the keyboard's frame goes around the row at `rect`.
    RowPainting::FocusFrame focusFrame(const QModelIndex& index, const QRect& rect) const;
    void setWidth(int width) { width_ = width; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeader(QPainter& painter, const DuplicateRow::Header& header, const QRect& rect,
                     const QPalette& palette) const;
    void paintCopy(QPainter& painter, const DuplicateRow::Copy& copy, const QRect& rect,
                   const QStyleOptionViewItem& option) const;
    void paintRecommendation(QPainter& painter, const DuplicateRow::Recommendation& recommendation,
                             const QRect& rect, const QPalette& palette) const;

    int width_ = 800;
    RowArtwork artwork_;
};

} // namespace sorvik
