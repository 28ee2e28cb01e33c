/*
 * Turns a knowledge status and one settings switch into the lines of a card. A new status and a
 * change of the settings both lead to refresh, which sets what is visible and builds the problem
 * lines anew each time. The fixed lines live as long as the card, while the problem lines are
 * replaced and must therefore not be held on to by callers.
 */
#include "Sorvik/Scan/KnowledgeCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

KnowledgeCard::KnowledgeCard(const SettingsStore& settings, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 10, parent), settings_(settings),
      heading_(localized("Knowledge base"), "books.vertical", TextStyle::headline),
      activePack_(localized("Active pack")), origin_(localized("Where it came from")),
      entries_(localized("Entries")),
      turnedOff_(localized("Turned off in Settings › Knowledge. Sorvik is explaining items with its "
                           "built-in rules only."),
                 "pause.circle", TextStyle::callout, Theme::secondaryLabel()),
      localNotice_(localized("The knowledge base is a local file. Sorvik never contacts Reddit, Stack "
                             "Overflow, a search engine or any other service while scanning."),
                   TextStyle::caption, Theme::secondaryLabel()) {
    setObjectName("diagnosticsKnowledge");
    setAccessibleName(heading_.text());
    turnedOff_.setObjectName("diagnosticsKnowledgeOff");
    localNotice_.setWordWrap(true);
    problems_.setContentsMargins(0, 0, 0, 0);
    problems_.setSpacing(content().spacing());
    for (auto* line :
         std::initializer_list<QWidget*>{&heading_, &activePack_, &origin_, &entries_, &turnedOff_})
        content().addWidget(line);
    // An inner layout keeps a place above the local notice, so that problem lines added by later
    // refreshes land there and not at the card's end.
    content().addLayout(&problems_);
    content().addWidget(&localNotice_);
    connect(&settings_, &SettingsStore::settingsChanged, this, &KnowledgeCard::refresh);
    // Sets the first visibility: without a status the three pack lines start hidden.
    refresh();
}

void KnowledgeCard::setStatus(std::optional<KnowledgeDiagnostics> status) {
    // An equal status leaves the labels alone instead of destroying and rebuilding them.
    if (status == status_)
        return;
    status_ = std::move(status);
    refresh();
}

QStringList KnowledgeCard::problemLines() const {
    QStringList lines;
    for (const auto& line : problemLines_)
        lines << line->text();
    return lines;
}

void KnowledgeCard::refresh() {
    for (auto* line : std::initializer_list<QWidget*>{&activePack_, &origin_, &entries_})
        line->setVisible(status_.has_value());
    // Depends on the settings alone, so it is set before the return for a missing status.
    turnedOff_.setVisible(!settings_.settings().intelligence.knowledgeBaseEnabled);
    // Deleting a label also takes it out of the layout, so this empties problems_ as well. It
    // comes before the return so that the problems of an earlier status disappear with it.
    problemLines_.clear();
    if (!status_)
        return;
    const auto& descriptor = status_->descriptor;
    activePack_.setValue(localized("%@, version %lld", {descriptor.title, descriptor.version}));
    origin_.setValue(QString::fromStdString(title(descriptor.origin)));
    entries_.setValue(DisplayFormat::count(descriptor.entryCount));
    const auto addLine = [this](const std::string& text, const char* symbol, TextStyle style,
                                const ThemeColor& color) {
        problemLines_.push_back(
            std::make_unique<SymbolLabel>(QString::fromStdString(text), symbol, style, color));
        // The layout only places the label; problemLines_ owns it.
        problems_.addWidget(problemLines_.back().get());
    };
    for (const auto& failure : status_->loadFailures)
        addLine(failure, "exclamationmark.triangle", TextStyle::callout, Theme::warning());
    for (const auto& warning : status_->validationWarnings)
        addLine(warning, "exclamationmark.circle", TextStyle::caption, Theme::secondaryLabel());
}

} // namespace sorvik
