// Draws the suggestions list: a group's header with its figures (and, for the safe group, "Add All
// to Review"), and a candidate's card with its review checkbox, icon, name, origin, badges and
// size, its warnings and, while open, its details with the reveal buttons. Every control is drawn
// in place, where `targetRect` says. Only the rows in view are drawn.
#pragma once

#include "Sorvik/Components/RowArtwork.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Review/SuggestionRow.hpp"

#include <QStyledItemDelegate>
#include <array>

namespace sorvik {

class SuggestionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int sideInset = 24;
    static constexpr int maximumContentWidth = 1100 - 2 * sideInset;
    static constexpr int maximumEvidenceLines = 6;

    enum class Target { none, row, checkbox, addAll, reveal, showInExplorer, activity };
    // The controls in the order a point is tried against them: the card, under all others, last.
    static constexpr std::array targets{Target::addAll,         Target::checkbox, Target::reveal,
                                        Target::showInExplorer, Target::activity, Target::row};
    // The card and its activity symbol are the row itself, not controls on it.
    static constexpr std::array controls{Target::addAll, Target::checkbox, Target::reveal,
                                         Target::showInExplorer};
    // Space ticks a candidate or adds a header's group; Return opens a candidate's details.
    static constexpr std::array ticks{Target::checkbox, Target::addAll};
    static constexpr std::array opens{Target::row};

    using QStyledItemDelegate::QStyledItemDelegate;

    int height(const SuggestionRow& row, bool expanded, int width) const;
    // Where the target is drawn; empty when the row does not show it.
    QRect targetRect(const SuggestionRow& row, bool expanded, const QRect& rect, Target target) const;
    // Where the keyboard's frame goes around the row at `rect`.
    RowPainting::FocusFrame focusFrame(const QModelIndex& index, const QRect& rect) const;
    // The width rows are measured at: the list's viewport.
    void setWidth(int width) { width_ = width; }
    void setHoveredRow(int row) { hoveredRow_ = row; }

    // A group header over the page's colour, as the list pins it at its top.
    void paintHeader(QPainter& painter, const SuggestionRow::Header& header, const QRect& rect,
                     const QStyleOptionViewItem& option) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct CandidateGeometry;
    int headerHeight() const;
    int mainLineHeight() const;
    // The details' texts, in order, as they are measured and drawn.
    CandidateGeometry geometry(const SuggestionRow::Candidate& row, bool expanded, const QRect& rect) const;
    int detailsHeight(const CleanupCandidate& candidate, int width) const;

    void paintCandidate(QPainter& painter, const SuggestionRow::Candidate& row, bool expanded, bool hovered,
                        const QStyleOptionViewItem& option) const;
    void paintDetails(QPainter& painter, const CleanupCandidate& candidate, const CandidateGeometry& at,
                      const QStyleOptionViewItem& option) const;

    int width_ = 800;
    int hoveredRow_ = -1;
    RowArtwork artwork_;
};

} // namespace sorvik
