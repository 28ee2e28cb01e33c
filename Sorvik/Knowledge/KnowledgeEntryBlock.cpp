/*
 * Lays out one matched entry from top to bottom when constructed: heading, title with its kind,
 * pattern, description of the kind, conditions, unmet requirements and the assessment's notes. The
 * add method puts each widget into a given layout and records its text, so the recorded texts keep
 * the order of construction. Nothing is updated later; a different match needs a new block.
 */
#include "Sorvik/Knowledge/KnowledgeEntryBlock.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/CapsuleTag.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

using KnowledgeStyle::qt;

KnowledgeEntryBlock::KnowledgeEntryBlock(const KnowledgeAssessment& assessment,
                                         const KnowledgeAssessment::Match& match, QWidget* parent)
    : QWidget(parent), titleRow_(6, 2) {
    setObjectName("knowledgeEntry");
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(6);
    const auto& entry = match.entry;

    const auto heading = localized("What this usually is");
    add(KnowledgeStyle::heading(heading, "books.vertical"), heading, column_);

    auto title = std::make_unique<ThemedLabel>(qt(entry.title()), TextStyle::callout);
    // Set before the maximum width is computed below, which measures the text with this font.
    title->setFont(textFont(TextStyle::callout, QFont::DemiBold));
    // The title row gives a wrapping item its maximum width, so without a limit the title would
    // claim the full row and push the tag to the next line. A title 120 pixels wide is limited to
    // 122.
    title->setWordWrap(true);
    // The title takes the room it needs on one line and wraps only when the row is narrower; the
    // tag follows it on its line, or on the next where the line has no room left for it.
    title->setMaximumWidth(title->fontMetrics().horizontalAdvance(title->text()) + 2);
    add(std::move(title), qt(entry.title()), titleRow_);
    const auto kind = qt(sorvik::title(entry.contentKind()));
    add(std::make_unique<CapsuleTag>(kind), kind, titleRow_);
    column_.addLayout(&titleRow_);

    auto pattern =
        std::make_unique<ThemedLabel>(qt(entry.pattern()), TextStyle::caption, Theme::secondaryLabel());
    pattern->setFont(KnowledgeStyle::monospacedCaption());
    pattern->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pattern->setWordWrap(true);
    add(std::move(pattern), qt(entry.pattern()), column_);

    const auto kindSummary = qt(summary(entry.contentKind()));
    add(KnowledgeStyle::wrapping(kindSummary, TextStyle::caption, Theme::secondaryLabel()), kindSummary,
        column_);

    // Both calls add nothing when the entry has no such conditions, so the sections after them
    // simply move up.
    addConditions(localized("Safer when"), "checkmark.circle", Theme::success(), entry.safetyConditions());
    addConditions(localized("Riskier when"), "exclamationmark.triangle", Theme::warning(),
                  entry.contraindications());

    // These come from the match, so they state what failed for this place, whereas the conditions
    // above belong to the entry itself.
    for (const auto& requirement : match.unmetRequirements) {
        const auto sentence = qt(requirement.failureExplanation());
        add(std::make_unique<SymbolLabel>(sentence, "xmark.octagon", TextStyle::caption, Theme::warning()),
            sentence, column_);
    }
    // Notes belong to the assessment as a whole and not to this match.
    for (const auto& note : assessment.notes)
        add(KnowledgeStyle::wrapping(qt(note), TextStyle::caption, Theme::secondaryLabel()), qt(note),
            column_);
    setLayout(&column_);
}

// Accepts any QLayout, since addWidget wraps the widget in an item and passes it to the layout's
// own addItem; the flow row and the box columns can therefore share this path. The pointer is
// moved into parts_ last, and the returned reference stays valid as long as the block does.
QWidget& KnowledgeEntryBlock::add(std::unique_ptr<QWidget> widget, const QString& text, QLayout& layout) {
    layout.addWidget(widget.get());
    texts_ << text;
    parts_.push_back(std::move(widget));
    return *parts_.back();
}

void KnowledgeEntryBlock::addConditions(const QString& title, std::string symbolName, const ThemeColor& color,
                                        const std::vector<std::string>& conditions) {
    // Leaves before the heading is made, so an empty list leaves no trace in the column, the texts
    // or conditionHeadings().
    if (conditions.empty())
        return;
    auto group = std::make_unique<QVBoxLayout>();
    group->setSpacing(2);
    add(KnowledgeStyle::heading(title, std::move(symbolName), color), title, *group);
    for (const auto& condition : conditions) {
        auto line = KnowledgeStyle::bullet(condition);
        // Taken from the label while it is still owned here; the next line moves it away.
        const auto text = line->text();
        add(std::move(line), text, *group);
    }
    column_.addLayout(group.get());
    // The layout is kept in groups_ for the life of the block; the column received only a plain
    // pointer above, before this move.
    groups_.push_back(std::move(group));
    // The heading is already among the recorded texts; this second list tells which of the
    // condition sections are present.
    conditionHeadings_ << title;
}

QStringList KnowledgeEntryBlock::conditionHeadings() const {
    return conditionHeadings_;
}

} // namespace sorvik
