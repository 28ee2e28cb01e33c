/*
 * Shows a prefix of the evidence as labels in a column, with a button after them while some lines
 * are hidden. Pressing the button only emits a signal; the group grows when setShowAll is called
 * in response.
 */
#include "Sorvik/Knowledge/EvidenceGroup.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

EvidenceGroup::EvidenceGroup(const QString& title, std::string symbolName, std::vector<Evidence> lines,
                             QWidget* parent)
    : QWidget(parent), evidence_(std::move(lines)),
      heading_(KnowledgeStyle::heading(title, std::move(symbolName))) {
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(4);
    column_.addWidget(heading_.get());
    setLayout(&column_);
    setShowAll(false);
}

void EvidenceGroup::setShowAll(bool showAll) {
    // With five lines of evidence, collapsed gives min(5, 3) = 3 and expanded gives 5; a group of
    // two shows both either way.
    const auto count = showAll ? evidence_.size() : std::min(evidence_.size(), collapsedCount);
    if (showAll_) {
        // It may be the button being pressed: it goes once its press has been handled.
        column_.removeWidget(showAll_.get());
        // Deletion waits for the event loop, so the button is hidden at once. Releasing it also
        // leaves showAll_ null, which is what showAllButton() returns when nothing is hidden.
        showAll_->hide();
        showAll_.release()->deleteLater();
    }
    // Labels are added or dropped only at the end, so those already shown are kept and lines_[i]
    // always matches evidence_[i].
    while (lines_.size() > count)
        lines_.pop_back();
    while (lines_.size() < count) {
        const auto& evidence = evidence_[lines_.size()];
        auto line = std::make_unique<SymbolLabel>(KnowledgeStyle::qt(evidence.summary),
                                                  std::string(symbolName(evidence.kind)), TextStyle::callout);
        // The symbol in the secondary colour beside a line in the text colour.
        line->findChild<SymbolView*>()->setColor(Theme::secondaryLabel());
        column_.addWidget(line.get());
        lines_.push_back(std::move(line));
    }
    if (count == evidence_.size())
        return;
    // The old button was removed before the labels were added, so a new one lands below the last
    // of them.
    showAll_ = std::make_unique<LinkButton>(
        localized("Show all %lld", {static_cast<std::int64_t>(evidence_.size())}),
        textFont(TextStyle::caption));
    showAll_->setObjectName("showAllEvidence");
    connect(showAll_.get(), &LinkButton::clicked, this, &EvidenceGroup::showAllRequested);
    column_.addWidget(showAll_.get());
}

QStringList EvidenceGroup::shownLines() const {
    QStringList texts;
    for (const auto& line : lines_)
        texts << line->text();
    return texts;
}

} // namespace sorvik
