// The scope and outcome of the session on screen: a completed or partial mark, the scope's name,
// when it ran and for how long, a way to the folders it could not read, and a mark when its
// results could not be saved.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCore/ScanSession.hpp"

#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace sorvik {

class StatusStrip : public Card {
    Q_OBJECT

public:
    // `openDiagnostics` is what the issues button does.
    StatusStrip(const ScanSession& session, const std::optional<QString>& persistenceWarning,
                std::function<void()> openDiagnostics, QWidget* parent = nullptr);

    // "Completed <date> · <duration>", or the state's title and the date.
    static QString statusText(const ScanSession& session);

    const SymbolView& statusSymbol() const { return status_; }
    QString scopeName() const { return name_.text(); }
    QString status() const { return statusLabel_.text(); }
    // Present only with issues.
    QPushButton* issuesButton() { return issues_ ? &*issues_ : nullptr; }
    // Present only with a warning.
    const SymbolView* warningSymbol() const { return warning_ ? &*warning_ : nullptr; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshIcons();

    SymbolView status_;
    QVBoxLayout text_;
    ThemedLabel name_;
    ThemedLabel statusLabel_;
    std::optional<QPushButton> issues_;
    std::optional<SymbolView> warning_;
    std::function<void()> openDiagnostics_;
};

} // namespace sorvik
