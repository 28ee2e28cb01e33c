/*
 * Lays out three figures and a button in a row; the figures start at zero and are replaced
 * together by setFigures, which is given them ready-made.
 */
#include "Sorvik/Review/SuggestionsSummaryCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

SuggestionsSummaryCard::SuggestionsSummaryCard(QWidget* parent)
    : Card(QBoxLayout::LeftToRight, 16, 16, parent),
      reclaimable_(localized("Suggested cleanup"), DisplayFormat::bytes(0),
                   localized("estimate, overlaps removed")),
      regenerable_(localized("Regenerable data"), DisplayFormat::bytes(0)),
      inReview_(localized("In review"), DisplayFormat::count(0), localized("items selected")),
      openReview_(localized("Open Review"), "checklist") {
    setObjectName("suggestionsSummary");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    openReview_.setObjectName("openReviewButton");
    openReview_.makeProminent();
    // The tiles share the spare width equally, while the button, with stretch 0, gets none of it.
    // All four are members, destroyed before the Card base, so it does not delete them as
    // children.
    content().addWidget(&reclaimable_, 1);
    content().addWidget(&regenerable_, 1);
    content().addWidget(&inReview_, 1);
    content().addWidget(&openReview_, 0, Qt::AlignVCenter);
}

void SuggestionsSummaryCard::setFigures(std::int64_t reclaimableBytes, std::int64_t safeReclaimableBytes,
                                        std::int64_t inReview) {
    reclaimable_.setValue(DisplayFormat::bytes(reclaimableBytes));
    regenerable_.setValue(DisplayFormat::bytes(safeReclaimableBytes));
    inReview_.setValue(DisplayFormat::count(inReview));
    // The button follows the count: 0 disables it, 1 enables it.
    openReview_.setEnabled(inReview > 0);
}

} // namespace sorvik
