// What one assessed application involves: the header with its figures and "Check Again", the
// refusal when Sorvik will not help, the item cards with their ticks, the leftovers found but
// kept, and the footer that ticks all or none and sends the ticked items to the review. The ticks
// follow the controller; which cards are open belongs to the screen and outlives this view.
#pragma once

#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/UninstallController.hpp"
#include "Sorvik/Review/UninstallItemList.hpp"
#include "Sorvik/Services/AppActions.hpp"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <set>
#include <string>

namespace sorvik {

class UninstallAssessmentView final : public QWidget {
    Q_OBJECT

public:
    UninstallAssessmentView(UninstallController& uninstall, AppActions& actions,
                            std::set<std::string>& expanded, QWidget* parent = nullptr);

    UninstallItemList* items() { return items_; }
    QLabel& total() { return *total_; }
    QWidget* refusal() { return refusal_; }
    QWidget* excluded() { return excluded_; }
    QPushButton& checkAgain() { return *checkAgain_; }
    QPushButton& selectAll() { return selectAll_; }
    QPushButton& selectNone() { return selectNone_; }
    QLabel& selectedSummary() { return selectedSummary_; }
    QPushButton& addToReview() { return addToReview_; }

private:
    const UninstallAssessment& assessment() const { return *uninstall_.assessment(); }
    void buildHeader(QVBoxLayout& column);
    void buildRefusal(QVBoxLayout& column);
    void buildItems(QVBoxLayout& column);
    void buildExcluded(QVBoxLayout& column);
    // The item's folder when another item shown bears its name, else empty.
    QString placeIfNamedAlike(const LeftoverItem& leftover, const std::set<std::string>& repeated) const;
    void refreshSelection();
    void trigger(int row, UninstallItemList::Target target);

    UninstallController& uninstall_;
    AppActions& actions_;
    std::set<std::string>& expanded_;
    QVBoxLayout column_;
    QScrollArea scroll_;
    QWidget page_;
    QLabel* total_ = nullptr;
    QPushButton* checkAgain_ = nullptr;
    QWidget* refusal_ = nullptr;
    UninstallItemList* items_ = nullptr;
    QWidget* excluded_ = nullptr;
    QWidget footer_;
    QHBoxLayout footerRow_;
    QPushButton selectAll_;
    QPushButton selectNone_;
    ThemedLabel selectedSummary_;
    SymbolButton addToReview_;
};

} // namespace sorvik
