// The duplicates section: without a scan tree, a word that a scan comes first; else, by the
// analysis's phase, the start panel, its progress, its failure, or its groups with a keeper and
// Review checkboxes on the other copies, which follow the review wherever it changes.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/StatePane.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/DuplicatesController.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Review/DuplicateList.hpp"
#include "Sorvik/Review/DuplicatesProgressPanel.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"

#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace sorvik {

class DuplicatesView final : public QWidget {
    Q_OBJECT

public:
    enum class Shown { noTree, start, progress, failure, noDuplicates, results };

    struct Services {
        const ScanController& scan;
        DuplicatesController& duplicates;
        const SettingsStore& settings;
        CleanupController& cleanup;
        AppActions& actions;
        std::shared_ptr<WorkspaceActions> workspace;
    };

    explicit DuplicatesView(Services services, QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    // What is shown; the list and the summary only with the results.
    QWidget* state() { return pane_.state(); }
    // The button of the panel shown that starts an analysis ("Start Duplicate Analysis", "Try
    // Again", "Analyze Again"); none in the other panels.
    QPushButton* startButton() { return start_; }
    DuplicatesProgressPanel* progress() { return pane_.stateAs<DuplicatesProgressPanel>(); }
    DuplicateList& list() { return list_; }
    StatTile& groupCount() { return groupCount_; }
    StatTile& reclaimable() { return reclaimable_; }
    QPushButton& showInSuggestions() { return showInSuggestions_; }
    QPushButton& analyzeAgain() { return analyzeAgain_; }

private:
    Shown wanted() const;
    void refresh();
    void refreshResults();
    void refreshReview();
    std::unique_ptr<QWidget> make(Shown shown);
    std::unique_ptr<QWidget> startPanel();
    std::unique_ptr<QWidget> failurePanel();
    std::vector<DuplicateRow> rowsOf() const;
    void trigger(int row, DuplicateList::Target target);

    Services services_;
    QVBoxLayout column_;
    QWidget results_;
    QVBoxLayout resultsColumn_;
    QHBoxLayout summaryRow_;
    // Before its parts: they leave it first.
    Card summary_;
    StatTile groupCount_;
    StatTile reclaimable_;
    QPushButton showInSuggestions_;
    QPushButton analyzeAgain_;
    DuplicateList list_;
    StatePane pane_;
    Shown shown_ = Shown::noTree;
    QPushButton* start_ = nullptr;
};

} // namespace sorvik
