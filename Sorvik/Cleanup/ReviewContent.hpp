// The review of a plan: the summary, the notice of an interrupted earlier cleanup, the items that
// will move and those that will be skipped with their reasons, the last dry run, and the bar with
// the confirmation box, Dry Run and Move. Follows the controller and updates the parts that
// changed; the item list is a view over rows made from the plan, so a review of thousands stays
// quick.
#pragma once

#include "Sorvik/Cleanup/CleanupList.hpp"
#include "Sorvik/Cleanup/DryRunSummary.hpp"
#include "Sorvik/Cleanup/RecoveryNotice.hpp"
#include "Sorvik/Cleanup/ReviewSummaryCard.hpp"
#include "Sorvik/Components/ReadableCheckBoxStyle.hpp"
#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace sorvik {

class ReviewContent final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 980;

    explicit ReviewContent(CleanupController& cleanup, QWidget* parent = nullptr);

    ReviewSummaryCard& summary() { return summary_; }
    RecoveryNotice& recovery() { return recovery_; }
    CleanupList& list() { return list_; }
    DryRunSummary& dryRun() { return dryRun_; }
    QCheckBox& confirmation() { return confirmation_; }
    QPushButton& dryRunButton() { return dryRunButton_; }
    QPushButton& moveButton() { return moveButton_; }
    QProgressBar& progress() { return progress_; }

private:
    void refreshPlan();
    void refreshToggles();
    void refreshControls();
    void refreshRecovery();
    void refreshDryRun();
    void refreshProgress();
    void activate(int row);
    std::vector<CleanupRow> rowsOf(const CleanupPlan& plan) const;

    CleanupController& cleanup_;
    QVBoxLayout column_;
    QWidget page_;
    QHBoxLayout pageRow_;
    QWidget pageColumn_;
    QVBoxLayout parts_;
    QVBoxLayout top_;
    ReviewSummaryCard summary_;
    RecoveryNotice recovery_;
    CleanupList list_;
    QVBoxLayout bottom_;
    DryRunSummary dryRun_;
    QFrame divider_;
    QWidget bar_;
    QHBoxLayout barRow_;
    // Before the checkbox, which draws with it until it is gone.
    ReadableCheckBoxStyle confirmationStyle_;
    QCheckBox confirmation_;
    QProgressBar progress_;
    SymbolButton dryRunButton_;
    SymbolButton moveButton_;
};

} // namespace sorvik
