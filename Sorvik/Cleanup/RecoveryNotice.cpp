#include "Sorvik/Cleanup/RecoveryNotice.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

RecoveryNotice::RecoveryNotice(QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 6, parent),
      title_(localized("A previous cleanup was interrupted"), "exclamationmark.arrow.triangle.2.circlepath",
             TextStyle::headline),
      sentence_({}, TextStyle::callout) {
    setObjectName("recoveryNotice");
    sentence_.setWordWrap(true);
    content().addWidget(&title_);
    content().addWidget(&sentence_);
}

void RecoveryNotice::setReport(const JournalRecoveryReport& report) {
    sentence_.setText(CleanupTexts::recoverySentence(report));
    setAccessibleName(title_.text() + ". " + sentence_.text());
}

} // namespace sorvik
