// The diagnostics card on what the last scan could not measure: one row per kind of issue counted
// in the session's summary, in the kinds' order, and the button that copies the summary for a
// support request. A row stays open or closed across refreshes.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Scan/IssueGroupRow.hpp"
#include "Sorvik/Services/PermissionsController.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace sorvik {

class ScanNotesCard : public Card {
    Q_OBJECT

public:
    ScanNotesCard(const ScanController& scan, const PermissionsController& permissions,
                  QWidget* parent = nullptr);

    // Enabled only while the session counts some issue; its clicks are the screen's to answer.
    QPushButton& copySummary() { return copySummary_; }
    // "No scan yet." or "No problems were recorded during the last scan."; none while rows show.
    std::optional<QString> emptyText() const;
    const std::vector<std::unique_ptr<IssueGroupRow>>& rows() const { return rows_; }

    // The note of a kind's row: only privacy-protected items, once Sorvik can read the protected folders.
    static std::optional<QString> note(ScanIssue::Kind kind, PermissionStatus fullDiskAccess);

private:
    void refresh();

    const ScanController& scan_;
    const PermissionsController& permissions_;
    QHBoxLayout header_;
    SymbolLabel heading_;
    QPushButton copySummary_;
    ThemedLabel empty_;
    QVBoxLayout rowsColumn_;
    std::set<ScanIssue::Kind> expanded_;
    std::vector<std::unique_ptr<IssueGroupRow>> rows_;
};

} // namespace sorvik
