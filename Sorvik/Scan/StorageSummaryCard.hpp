// How full the scanned volume is and how much of it the scan measured, with the scan's totals
// below; every figure comes from the session's stored summary and volume record. Totals that leave
// out what the scan could not read read as lower bounds.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Scan/StorageFigures.hpp"
#include "Sorvik/Scan/UsageBar.hpp"
#include "SorvikCore/ScanSession.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace sorvik {

class StorageSummaryCard : public Card {
    Q_OBJECT

public:
    // With `lowerBounds`, the scan left out a folder it could not read or did not list whole.
    explicit StorageSummaryCard(const ScanSession& session, bool lowerBounds = false,
                                QWidget* parent = nullptr);

    const StorageFigures& figures() const { return figures_; }
    // None without a usable volume record.
    const UsageBar* usageBar() const { return bar_ ? &*bar_ : nullptr; }
    const ThemedLabel* usageText() const { return usage_ ? &*usage_ : nullptr; }
    const ThemedLabel* unmeasuredNote() const { return unmeasured_ ? &*unmeasured_ : nullptr; }
    const StatTile& scannedTile() const { return scanned_; }
    const StatTile& filesTile() const { return files_; }
    const StatTile& foldersTile() const { return folders_; }

private:
    void addVolume(const ScanSession& session);

    StorageFigures figures_;
    SymbolLabel title_;
    QVBoxLayout volume_;
    std::optional<UsageBar> bar_;
    std::optional<ThemedLabel> usage_;
    std::optional<ThemedLabel> unmeasured_;
    QHBoxLayout tiles_;
    StatTile scanned_;
    StatTile files_;
    StatTile folders_;
};

} // namespace sorvik
