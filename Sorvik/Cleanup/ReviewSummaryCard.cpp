/*
 * Shows a cleanup plan in one row: two figure tiles, a risk column with safety badges and a
 * warning, and the clear button. The constructor prepares the fixed parts but leaves them out of
 * the row; the first setPlan makes the tiles and then adds the rest. Later calls update that same
 * row, while items() and reclaimable() need at least one call before them.
 */
#include "Sorvik/Cleanup/ReviewSummaryCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

constexpr int padding = 16;

// The compact badge and its count, read as one.
std::unique_ptr<QWidget> badgeGroup(SafetyLevel level, std::size_t count) {
    auto group = std::make_unique<QWidget>();
    // The layout makes the badge and the number children of the group, so dropping the group
    // deletes them too.
    auto* row = new QHBoxLayout(group.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(new SafetyBadge(level, true));
    auto* number = new ThemedLabel(localized("%lld", {static_cast<std::int64_t>(count)}), TextStyle::caption);
    row->addWidget(number);
    group->setAccessibleName(QString::fromStdString(title(level)) + ", " + number->text());
    return group;
}

} // namespace

ReviewSummaryCard::ReviewSummaryCard(QWidget* parent)
    : Card(QBoxLayout::LeftToRight, padding, 18, parent),
      riskTitle_(localized("Risk summary"), TextStyle::subheadline, Theme::secondaryLabel()),
      clear_(localized("Clear Review")) {
    setObjectName("reviewSummary");
    risk_.setSpacing(6);
    risk_.addWidget(&riskTitle_);
    badges_.setSpacing(6);
    badges_.addStretch(1);
    risk_.addLayout(&badges_);
    risk_.addStretch(1);
    clear_.setObjectName("clearReviewButton");
    clear_.setAccessibleName(clear_.text());
    // A destructive action: drawn in the warning colour rather than as the default button.
    auto colors = clear_.palette();
    colors.setColor(QPalette::ButtonText, QColor(255, 59, 48));
    clear_.setPalette(colors);
    content().setAlignment(Qt::AlignTop);
}

void ReviewSummaryCard::setPlan(const CleanupPlan& plan) {
    // The tiles stay and take the new figures; the items tile is made again only for a new detail
    // line, so that a change in a long review does not make, lay out and measure them anew.
    const auto count = DisplayFormat::count(static_cast<std::int64_t>(plan.items.size()));
    const auto skipped = localized("%lld skipped", {static_cast<std::int64_t>(plan.skipped.size())});
    // Going from 10 items with 2 skipped to 9 with 2 just changes the figure. With 3 skipped a new
    // tile is made; assigning it deletes the old one, and the new one takes place 0 again.
    if (items_ && skipped == itemsDetail_) {
        items_->setValue(count);
    } else {
        items_ = std::make_unique<StatTile>(localized("Items"), count, skipped);
        items_->setObjectName("reviewItems");
        itemsDetail_ = skipped;
        content().insertWidget(0, items_.get(), 0, Qt::AlignTop);
    }
    const auto total = DisplayFormat::bytes(plan.totalBytes());
    if (reclaimable_) {
        reclaimable_->setValue(total);
    } else {
        reclaimable_ = std::make_unique<StatTile>(localized("Reclaimable"), total,
                                                  localized("after you empty the Trash"));
        reclaimable_->setObjectName("reviewTotal");
        content().insertWidget(1, reclaimable_.get(), 0, Qt::AlignTop);
    }
    // True on the first call only: the tiles already hold places 0 and 1, so the risk column and
    // the button land after them.
    if (content().indexOf(&clear_) < 0) {
        content().addLayout(&risk_, 1);
        content().addWidget(&clear_, 0, Qt::AlignTop);
    }

    const auto counts = plan.countsBySafety();
    // Deleting the old groups also takes them out of the layout, which leaves just the stretch.
    badgeGroups_.clear();
    badgeLevels_.clear();
    for (const auto level : safetyLevelTable.allCases()) {
        const auto found = counts.find(level);
        if (found == counts.end() || found->second == 0)
            continue;
        badgeGroups_.push_back(badgeGroup(level, found->second));
        // With counts of 3, 0 and 2 the badges go to places 0 and 1, and the stretch stays last.
        badges_.insertWidget(static_cast<int>(badgeGroups_.size()) - 1, badgeGroups_.back().get());
        badgeLevels_.push_back(level);
    }

    const auto active = static_cast<std::int64_t>(plan.activelyUsedCount());
    activity_.reset();
    if (active >= 1) {
        activity_ = std::make_unique<SymbolLabel>(
            localized("%lld recently active — quit related apps first", {active}), "waveform.path.ecg",
            TextStyle::caption, Theme::warning());
        activity_->setObjectName("reviewActivity");
        // Place 2 is after the title and the badge row and before the stretch.
        risk_.insertWidget(2, activity_.get());
    }
}

std::vector<SafetyLevel> ReviewSummaryCard::badgeLevels() const {
    return badgeLevels_;
}

} // namespace sorvik
