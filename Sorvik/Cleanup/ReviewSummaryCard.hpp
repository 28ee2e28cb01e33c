// The review's summary: how many items will move and how many are skipped, what the Trash will
// give back once emptied, the planned items counted by safety level (levels without items left
// out), a warning about recently active items, and the button that clears the review.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCleanup/CleanupPlan.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace sorvik {

class ReviewSummaryCard final : public Card {
    Q_OBJECT

public:
    explicit ReviewSummaryCard(QWidget* parent = nullptr);

    void setPlan(const CleanupPlan& plan);

    StatTile& items() { return *items_; }
    StatTile& reclaimable() { return *reclaimable_; }
    // One per level with planned items, in the order of strictness.
    std::vector<SafetyLevel> badgeLevels() const;
    // Hidden while no planned item is recently active.
    SymbolLabel* activity() { return activity_.get(); }
    QPushButton& clear() { return clear_; }

private:
    std::unique_ptr<StatTile> items_;
    std::unique_ptr<StatTile> reclaimable_;
    // The items tile's detail line, the skipped count, as shown.
    QString itemsDetail_;
    QVBoxLayout risk_;
    ThemedLabel riskTitle_;
    QHBoxLayout badges_;
    std::vector<std::unique_ptr<QWidget>> badgeGroups_;
    std::vector<SafetyLevel> badgeLevels_;
    std::unique_ptr<SymbolLabel> activity_;
    QPushButton clear_;
};

} // namespace sorvik
