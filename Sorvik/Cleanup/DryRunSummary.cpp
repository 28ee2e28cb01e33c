/*
 * Builds a card with a fixed title and a sentence that stays empty until setReport fills it, each
 * call replacing the former text.
 */
#include "Sorvik/Cleanup/DryRunSummary.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

DryRunSummary::DryRunSummary(QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 6, parent),
      title_(localized("Dry run result"), "eye", TextStyle::headline), sentence_({}, TextStyle::body) {
    setObjectName("dryRunSummary");
    sentence_.setObjectName("dryRunResult");
    sentence_.setWordWrap(true);
    content().addWidget(&title_);
    content().addWidget(&sentence_);
}

void DryRunSummary::setReport(const CleanupReport& report) {
    sentence_.setText(CleanupTexts::dryRunSentence(report));
    // Read back from the label after setText, so that the spoken text follows the shown one.
    sentence_.setAccessibleName(sentence_.text());
}

} // namespace sorvik
