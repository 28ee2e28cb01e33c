/*
 * Builds the whole panel once in the constructor: a heading, then a nested column for each
 * conflict with its summary and bulleted claims. Every widget passes through add, which places it,
 * records its text and takes ownership, so texts() follows the order on screen.
 */
#include "Sorvik/Knowledge/KnowledgeConflictsBlock.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

constexpr double tintOpacity = 0.12;

} // namespace

KnowledgeConflictsBlock::KnowledgeConflictsBlock(const std::vector<KnowledgeAssessment::Conflict>& conflicts,
                                                 QWidget* parent)
    : TintedPanel(Theme::warning(), tintOpacity, 8, 6, parent) {
    setObjectName("knowledgeConflicts");
    const auto heading = localized("Sources disagree");
    add(KnowledgeStyle::heading(heading, "arrow.triangle.branch", Theme::warning()), heading, content());
    for (const auto& conflict : conflicts) {
        auto group = std::make_unique<QVBoxLayout>();
        group->setSpacing(3);
        const auto summary = KnowledgeStyle::qt(conflict.summary);
        add(KnowledgeStyle::wrapping(summary, TextStyle::callout), summary, *group);
        for (const auto& claim : conflict.claims) {
            auto line = KnowledgeStyle::bullet(claim, Theme::secondaryLabel());
            // Read before the call, because the label is moved from there; it records the text as
            // the bullet label holds it.
            const auto text = line->text();
            add(std::move(line), text, *group);
        }
        content().addLayout(group.get());
        conflicts_.push_back(std::move(group));
    }
}

// The widgets also get a Qt parent through the layout, but parts_ is destroyed before the QWidget
// base, so each leaves its parent first and is not deleted twice.
void KnowledgeConflictsBlock::add(std::unique_ptr<QWidget> widget, const QString& text, QBoxLayout& layout) {
    layout.addWidget(widget.get());
    texts_ << text;
    parts_.push_back(std::move(widget));
}

} // namespace sorvik
