// How much the suggestions could reclaim and how many need the user's review, with the ways to
// act on them; only a progress note while they are worked out.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Scan/SuggestionsSummary.hpp"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <optional>

namespace sorvik {

class SuggestedCleanupCard : public Card {
    Q_OBJECT

public:
    SuggestedCleanupCard(const SuggestionsSummary& summary, std::function<void()> reviewSuggestions,
                         std::function<void()> openExplorer, QWidget* parent = nullptr);

    // Present only while the suggestions are worked out.
    const ThemedLabel* analyzingText() const { return analyzing_ ? &*analyzing_ : nullptr; }
    // The two tiles and the buttons are present only once the suggestions are in.
    const StatTile* reclaimableTile() const { return reclaimable_ ? &*reclaimable_ : nullptr; }
    const StatTile* reviewTile() const { return review_ ? &*review_ : nullptr; }
    QPushButton* reviewButton() { return reviewButton_ ? &*reviewButton_ : nullptr; }
    QPushButton* explorerButton() { return explorerButton_ ? &*explorerButton_ : nullptr; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void addFigures(const SuggestionsSummary& summary);
    void refreshIcons();

    SymbolLabel title_;
    QHBoxLayout analyzingRow_;
    std::optional<QProgressBar> spinner_;
    std::optional<ThemedLabel> analyzing_;
    QHBoxLayout tiles_;
    std::optional<StatTile> reclaimable_;
    std::optional<StatTile> review_;
    std::optional<ThemedLabel> note_;
    QHBoxLayout buttons_;
    std::optional<QPushButton> reviewButton_;
    std::optional<QPushButton> explorerButton_;
    std::function<void()> reviewSuggestions_;
    std::function<void()> openExplorer_;
};

} // namespace sorvik
