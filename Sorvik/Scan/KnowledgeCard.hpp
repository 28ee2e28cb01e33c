// The diagnostics card on the knowledge that explains the results: the active pack, where it came
// from and how many entries it holds, whether the user turned it off, what went wrong loading it
// and the warnings found when it was validated. Shows the pack lines once it is given a status;
// follows the knowledge switch of the settings.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/LabeledValue.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Scan/KnowledgeDiagnostics.hpp"
#include "Sorvik/Services/SettingsStore.hpp"

#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <vector>

namespace sorvik {

class KnowledgeCard : public Card {
    Q_OBJECT

public:
    explicit KnowledgeCard(const SettingsStore& settings, QWidget* parent = nullptr);

    const std::optional<KnowledgeDiagnostics>& status() const { return status_; }
    void setStatus(std::optional<KnowledgeDiagnostics> status);

    LabeledValue& activePack() { return activePack_; }
    LabeledValue& origin() { return origin_; }
    LabeledValue& entries() { return entries_; }
    // Shown while the user has switched the knowledge base off.
    SymbolLabel& turnedOff() { return turnedOff_; }
    // The load failures, then the validation warnings, in order.
    QStringList problemLines() const;

private:
    void refresh();

    const SettingsStore& settings_;
    std::optional<KnowledgeDiagnostics> status_;
    SymbolLabel heading_;
    LabeledValue activePack_;
    LabeledValue origin_;
    LabeledValue entries_;
    SymbolLabel turnedOff_;
    QVBoxLayout problems_;
    ThemedLabel localNotice_;
    std::vector<std::unique_ptr<SymbolLabel>> problemLines_;
};

} // namespace sorvik
