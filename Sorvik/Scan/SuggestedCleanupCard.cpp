/*
 * Builds one of two faces from the summary it is given: a progress row while the suggestions are
 * computed, or the tiles, the note and the two buttons. The choice is made once, in the
 * constructor, and the summary is not kept, so a changed summary needs a new card. Clicks go to
 * the two callbacks passed in, and a palette change redraws the review button's icon.
 */
#include "Sorvik/Scan/SuggestedCleanupCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QEvent>

namespace sorvik {

// Both callbacks must be set, since a click calls them without a check and an empty std::function
// throws when called.
SuggestedCleanupCard::SuggestedCleanupCard(const SuggestionsSummary& summary,
                                           std::function<void()> reviewSuggestions,
                                           std::function<void()> openExplorer, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 12, parent),
      title_(DisplayFormat::text("Suggested Cleanup"), "sparkles", TextStyle::headline),
      reviewSuggestions_(std::move(reviewSuggestions)), openExplorer_(std::move(openExplorer)) {
    setObjectName("suggestedCleanupCard");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The heading spans the card, so that its height follows the width it is given.
    content().addWidget(&title_);
    if (summary.isComputing) {
        spinner_.emplace();
        // An equal minimum and maximum of 0 turns a QProgressBar into a busy indicator, which
        // suits work with no known length.
        spinner_->setRange(0, 0);
        spinner_->setTextVisible(false);
        spinner_->setFixedSize(16, 6);
        analyzing_.emplace(DisplayFormat::text("Analyzing…"), TextStyle::body, Theme::secondaryLabel());
        analyzingRow_.setSpacing(8);
        analyzingRow_.addWidget(&*spinner_, 0, Qt::AlignVCenter);
        analyzingRow_.addWidget(&*analyzing_, 1);
        content().addLayout(&analyzingRow_);
    } else {
        addFigures(summary);
    }
    // Takes up the spare height below, so that either face stays at the top when the card is given
    // more room than it needs.
    content().addStretch();
}

// Runs at most once, from the constructor, and fills the optional members that the public
// accessors report as present. A second call would replace widgets already in the layouts.
void SuggestedCleanupCard::addFigures(const SuggestionsSummary& summary) {
    reclaimable_.emplace(
        DisplayFormat::text("Up to"), DisplayFormat::bytes(summary.reclaimableBytes),
        DisplayFormat::text("%@ is regenerable data",
                            {DisplayFormat::bytes(summary.safeReclaimableBytes).toStdString()}));
    reclaimable_->setObjectName("suggestedReclaimable");
    review_.emplace(DisplayFormat::text("Need your review"), DisplayFormat::count(summary.needsReviewCount),
                    DisplayFormat::text("items"));
    tiles_.setSpacing(12);
    tiles_.addWidget(&*reclaimable_, 1, Qt::AlignTop);
    tiles_.addWidget(&*review_, 1, Qt::AlignTop);
    content().addLayout(&tiles_);

    note_.emplace(DisplayFormat::text("Estimates. Space is freed when you empty the Trash; items shared with "
                                      "other files or snapshots may free less."),
                  TextStyle::caption, Theme::secondaryLabel());
    note_->setWordWrap(true);
    content().addWidget(&*note_);

    reviewButton_.emplace(DisplayFormat::text("Review Suggestions"));
    reviewButton_->setObjectName("reviewSuggestionsButton");
    reviewButton_->setDefault(true);
    // With the card as context object, Qt drops the connection when the card is destroyed, so the
    // captured pointer is not used after that.
    connect(&*reviewButton_, &QPushButton::clicked, this, [this] { reviewSuggestions_(); });
    explorerButton_.emplace(DisplayFormat::text("Open Explorer"));
    explorerButton_->setObjectName("openExplorerButton");
    connect(&*explorerButton_, &QPushButton::clicked, this, [this] { openExplorer_(); });
    buttons_.setSpacing(8);
    buttons_.addWidget(&*reviewButton_);
    buttons_.addWidget(&*explorerButton_);
    buttons_.addStretch();
    content().addLayout(&buttons_);
    // The first drawing of the icon; it has to come after reviewButton_ is filled, as refreshIcons
    // does nothing without it.
    refreshIcons();
}

void SuggestedCleanupCard::changeEvent(QEvent* event) {
    Card::changeEvent(event);
    // The icon is tinted with a fixed colour when it is made, so it has to be made again for a new
    // palette.
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

// The button's symbol is drawn in the button text colour of the palette in effect.
void SuggestedCleanupCard::refreshIcons() {
    // A palette change can also reach a card that shows only the progress row and has no button.
    if (reviewButton_)
        reviewButton_->setIcon(SystemSymbol::tintedIcon(
            "arrow.right.circle", reviewButton_->fontMetrics().height(), *this, QPalette::ButtonText));
}

} // namespace sorvik
