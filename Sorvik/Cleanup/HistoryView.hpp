// The history section: every cleanup and dry run the journal holds, newest first, and the entries
// of the selected one (the newest while none is selected), from which a moved item can be put
// back. Reloads the history each time it is shown. A journal that could not be read is said to be
// unreadable, never shown as an empty history, and an operation whose entries were lost with a
// damaged database says how many of its items could be read, in its row and above its items.
#pragma once

#include "Sorvik/Cleanup/CleanupList.hpp"
#include "Sorvik/Cleanup/OperationListModel.hpp"
#include "Sorvik/Cleanup/OperationRowDelegate.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "SorvikCore/Uuid.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace sorvik {

class HistoryView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int listWidth = 260;

    explicit HistoryView(CleanupController& cleanup, std::optional<Uuid> selectedOperation = std::nullopt,
                         QWidget* parent = nullptr);

    const std::optional<Uuid>& selectedOperation() const { return selectedOperation_; }
    void setSelectedOperation(std::optional<Uuid> id);
    // The selected operation, or the newest while none is selected.
    std::optional<Uuid> effectiveSelection() const;

    // Present while the history is empty.
    EmptyStateView* emptyState() { return empty_.get(); }
    QListView& operationList() { return operations_; }
    CleanupList& detail() { return detail_; }
    // "Select an operation." in place of the detail.
    bool showsSelectPrompt() const { return !prompt_.isHidden(); }
    // The history's read error above the detail; hidden while everything was read.
    SymbolLabel& readError() { return readError_; }
    // Above the detail of an operation whose entries were lost with a damaged database: how many of
    // its items could be read and where the others are; hidden for any other.
    SymbolLabel& lostEntries() { return lostEntries_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // The entries read anew: the operations' counts of moved and lost items, then the detail.
    void refreshEntries();
    void refreshDetail();
    void putBack(int row);

    CleanupController& cleanup_;
    std::optional<Uuid> selectedOperation_;
    QStackedLayout stack_;
    std::unique_ptr<EmptyStateView> empty_;
    QWidget split_;
    QHBoxLayout row_;
    OperationListModel model_;
    OperationRowDelegate delegate_;
    QListView operations_;
    QFrame divider_;
    QWidget detailArea_;
    QVBoxLayout detailColumn_;
    SymbolLabel readError_;
    SymbolLabel lostEntries_;
    CleanupList detail_;
    ThemedLabel prompt_;
};

} // namespace sorvik
