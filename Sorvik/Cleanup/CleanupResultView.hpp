// What the last real run did, shown in place of the review while the controller holds its report:
// how much was moved and will be freed, what moved, failed or was skipped, and the ways back (open
// the Trash, put everything or single items back, the history). The header is green only when
// nothing failed, and a run whose journal could not be written says so instead of counting zero
// moved items. Follows the report as put-backs change it.
#pragma once

#include "Sorvik/Cleanup/CleanupList.hpp"
#include "Sorvik/Components/SupportCard.hpp"
#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace sorvik {

class CleanupResultView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 980;

    // Shows the controller's last report; made only while there is one.
    CleanupResultView(CleanupController& cleanup, AppActions& actions,
                      std::shared_ptr<WorkspaceActions> workspace, LinkController& links,
                      QWidget* parent = nullptr);

    QString title() const { return title_.text(); }
    QString subtitle() const { return subtitle_.text(); }
    // "checkmark.circle.fill" or "exclamationmark.circle.fill".
    const std::string& headerSymbol() const { return symbol_.symbolName(); }
    QPushButton& openTrash() { return openTrash_; }
    QPushButton& undo() { return undo_; }
    QPushButton& viewHistory() { return viewHistory_; }
    QPushButton& done() { return done_; }
    CleanupList& list() { return list_; }
    // None until the run moved something.
    SupportCard* supportCard() { return support_ ? &*support_ : nullptr; }
    bool showsRecoveryNote() const { return !note_.isHidden(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void putBack(int row);

    CleanupController& cleanup_;
    AppActions& actions_;
    std::shared_ptr<WorkspaceActions> workspace_;
    LinkController& links_;
    QHBoxLayout row_;
    QWidget page_;
    QVBoxLayout column_;
    QHBoxLayout header_;
    SymbolView symbol_;
    QVBoxLayout headings_;
    QLabel title_;
    ThemedLabel subtitle_;
    QHBoxLayout buttons_;
    SymbolButton openTrash_;
    SymbolButton undo_;
    QPushButton viewHistory_;
    QPushButton done_;
    CleanupList list_;
    ThemedLabel note_;
    QHBoxLayout supportRow_;
    std::optional<SupportCard> support_;
};

} // namespace sorvik
