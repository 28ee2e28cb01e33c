// The notice that a cleanup, or a put-back, of an earlier run was cut off: how many items stayed in
// place, how many may have moved and how many are in neither place, and that History has the
// details. It has no control of its own.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCleanup/JournalRecoveryReport.hpp"

namespace sorvik {

class RecoveryNotice final : public Card {
    Q_OBJECT

public:
    explicit RecoveryNotice(QWidget* parent = nullptr);

    void setReport(const JournalRecoveryReport& report);
    QString title() const { return title_.text(); }
    QString text() const { return sentence_.text(); }

private:
    SymbolLabel title_;
    ThemedLabel sentence_;
};

} // namespace sorvik
