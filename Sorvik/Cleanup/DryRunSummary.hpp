// The outcome of the last dry run: nothing was moved, and what a confirmed run would move and skip
// if it ran now.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCleanup/CleanupReport.hpp"

namespace sorvik {

class DryRunSummary final : public Card {
    Q_OBJECT

public:
    explicit DryRunSummary(QWidget* parent = nullptr);

    void setReport(const CleanupReport& report);
    QString text() const { return sentence_.text(); }

private:
    SymbolLabel title_;
    ThemedLabel sentence_;
};

} // namespace sorvik
