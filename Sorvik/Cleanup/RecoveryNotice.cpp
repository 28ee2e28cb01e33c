/*
 * Builds a card whose title and sentence are both empty until setReport fills them from a recovery
 * report.
 */
#include "Sorvik/Cleanup/RecoveryNotice.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

RecoveryNotice::RecoveryNotice(QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 6, parent),
      title_({}, "exclamationmark.arrow.triangle.2.circlepath", TextStyle::headline),
      sentence_({}, TextStyle::callout) {
    setObjectName("recoveryNotice");
    sentence_.setWordWrap(true);
    content().addWidget(&title_);
    content().addWidget(&sentence_);
}

void RecoveryNotice::setReport(const JournalRecoveryReport& report) {
    // The title about a put back is used only when settledCleanups() is false, so a cleanup takes
    // precedence.
    title_.label().setText(report.settledCleanups() ? localized("A previous cleanup was interrupted")
                                                    : localized("A previous put back was interrupted"));
    sentence_.setText(CleanupTexts::recoverySentence(report));
    // Set last, because it is joined from the texts the two labels have just received.
    setAccessibleName(title_.text() + ". " + sentence_.text());
}

} // namespace sorvik
