/*
 * Shows the inspected node as a scrolling page that is replaced whole whenever something it shows
 * may have changed, instead of being updated in place. `rebuild` takes a snapshot from the
 * controller, `present` swaps the page, and `makePage` assembles it: a placeholder without a node,
 * a header and busy bar without a verdict, otherwise the summary, why and details cards. Whether a
 * card is open is stored in the view, so it survives the swap. New widgets are held by unique_ptr
 * until a layout or the scroll area takes them.
 */
#include "Sorvik/Explorer/NodeInspectorView.hpp"

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/CategoryIcon.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/ElidedLabel.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"
#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Explorer/InspectorSection.hpp"
#include "Sorvik/Explorer/NodeContextMenu.hpp"
#include "Sorvik/Explorer/ScanStateNote.hpp"
#include "Sorvik/Explorer/ScoreRow.hpp"
#include "Sorvik/Knowledge/ElidedPathLabel.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ConsequenceSummary.hpp"
#include "SorvikCore/DateFormatting.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollBar>
#include <QShortcut>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

namespace sorvik {

namespace {

// Decodes as UTF-8, and bytes that are not valid UTF-8 are lost. The result is for display; to
// reach the file, use `NodeContextMenu::fileURL`.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Makes the widget, lays it out last in `layout` and hands it to the layout's widget.
template <typename T, typename... Args> T* add(QBoxLayout& layout, Args&&... args) {
    // The layout must belong to a widget, or be nested in one that does: that widget becomes the
    // parent and owner, and the pointer returned is only borrowed.
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    layout.addWidget(made.get());
    return made.release();
}

ThemedLabel* addText(QBoxLayout& layout, const QString& text, TextStyle style,
                     std::optional<ThemeColor> color = std::nullopt, const char* name = nullptr) {
    auto* label = add<ThemedLabel>(layout, text, style, std::move(color));
    // Long text wraps instead of widening the column, which has no horizontal scroll bar.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (name)
        label->setObjectName(name);
    return label;
}

// A label and its value on one line, the value cut short at the trailing edge when long (whole in
// its tooltip and to assistive technologies).
QWidget* addRow(QBoxLayout& layout, const QString& label, const QString& value, bool monospaced = false) {
    auto* row = add<QWidget>(layout);
    row->setObjectName("inspectorRow." + label);
    // The row itself carries the label as its name and the value as its description, so the pair
    // can be read as one element.
    row->setAccessibleName(label);
    row->setAccessibleDescription(value);
    auto* line = new QHBoxLayout(row); // owned by the row
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* title = add<ThemedLabel>(*line, label, TextStyle::callout, Theme::secondaryLabel());
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* shown = add<ElidedLabel>(*line, value, TextStyle::callout);
    shown->setObjectName("value");
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (monospaced) {
        for (auto* part : {static_cast<QLabel*>(title), static_cast<QLabel*>(shown)}) {
            // The system's fixed font comes with a size of its own, so each part's present size is
            // carried over to it.
            auto font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setPointSizeF(part->font().pointSizeF());
            part->setFont(font);
        }
    }
    // The value, item 1, takes all the spare width and the label keeps its own.
    line->setStretch(1, 1);
    return row;
}

QString kindText(NodeKind kind) {
    switch (kind) {
    case NodeKind::directory:
        return localized("Folder");
    case NodeKind::file:
        return localized("File");
    case NodeKind::package:
        return localized("Package");
    case NodeKind::symbolicLink:
        return localized("Symbolic link");
    case NodeKind::smallItems:
        return localized("Group of smaller files");
    }
    // A kind without a case above gives an empty text.
    return {};
}

QString dateAlone(Date date) {
    return qt(DateFormatting::abbreviated(date));
}

// The host of the first source read as a link, else the source as it is.
QString downloadedFrom(const std::string& source) {
    const auto url = QUrl(qt(source), QUrl::StrictMode);
    // Both tests are needed: a bare file name also parses as a valid URL, a relative one with no
    // host, and is then shown unchanged.
    return url.isValid() && !url.host().isEmpty() ? url.host() : qt(source);
}

// Gives two results: the returned pointer owns the widget, while `layout` is set to its layout for
// the caller to fill and is valid only as long as the widget lives.
std::unique_ptr<QWidget> column(int spacing, QVBoxLayout*& layout) {
    auto widget = std::make_unique<QWidget>();
    layout = new QVBoxLayout(widget.get()); // owned by the widget
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

} // namespace

NodeInspectorView::NodeInspectorView(InspectorController& inspector, const ExplorerContext& context,
                                     const KnowledgeSection::Services& knowledge, QWidget* parent)
    : QScrollArea(parent), inspector_(inspector), context_(context), knowledge_(knowledge) {
    setObjectName("inspector");
    setAccessibleName(localized("Inspector"));
    // The page follows the viewport's width, so its contents must wrap or be cut to fit, since the
    // horizontal bar is off.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the column's width the same when a card opens or closes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The column lies on the detail view's page colour.
    viewport()->setAutoFillBackground(false);
    // Each signal rebuilds the whole page, so parts that arrive one after another, such as the
    // verdict and then the metadata, each show as they come.
    for (const auto signal : {&InspectorController::nodeChanged, &InspectorController::classificationChanged,
                              &InspectorController::metadataChanged, &InspectorController::claimRootChanged,
                              &InspectorController::relatedChanged})
        connect(&inspector_, signal, this, &NodeInspectorView::rebuild);
    // The review list decides between the Add and Remove buttons, and the scan phase whether
    // Rescan is enabled.
    connect(&context_.cleanup, &CleanupController::requestsChanged, this, &NodeInspectorView::rebuild);
    connect(&context_.scan, &ScanController::phaseChanged, this, &NodeInspectorView::rebuild);
    rebuild();
}

// Cuts after the first full stop that a space follows: "A cache. It is rebuilt." is found at index
// 7 and gives "A cache.", while "Version 2.1 data" comes back whole. An opening sentence should
// therefore hold no abbreviation followed by a space.
std::string NodeInspectorView::firstSentence(std::string_view explanation) {
    const auto stop = explanation.find(". ");
    if (stop == std::string_view::npos)
        return std::string(explanation);
    // The search leaves the full stop out of the part taken, so it is put back.
    return std::string(explanation.substr(0, stop)) + ".";
}

// Takes the first protection evidence in the verdict's order; a verdict without one falls back to
// the general summary of its safety level.
std::string NodeInspectorView::protectionReason(const ClassificationResult& verdict) {
    for (const auto& evidence : verdict.evidence())
        if (evidence.kind == Evidence::Kind::protection)
            return evidence.summary;
    return summary(verdict.safetyLevel());
}

void NodeInspectorView::rebuild() {
    if (!inspector_.node()) {
        present(std::nullopt);
        return;
    }
    // The values are given by position, so their order must match the members of `Inspected`.
    present(Inspected{*inspector_.node(), inspector_.classification(), inspector_.metadata(),
                      inspector_.claimRoot(), inspector_.related()});
}

// Swaps in a page for the snapshot, or the placeholder for none. The snapshot may be a temporary,
// as in `rebuild`, so no handler on the page may keep a reference into it.
void NodeInspectorView::present(const std::optional<Inspected>& inspected) {
    state_ = !inspected ? State::placeholder : inspected->verdict ? State::verdict : State::analyzing;
    // The old page may hold the button whose click led here, so it goes once control is back in the
    // event loop.
    if (auto* old = takeWidget()) {
        old->hide();
        // `takeWidget` gave up ownership, so the page has to be deleted here. Left in place, it
        // would be deleted at once by `setWidget`, perhaps in the middle of its own button's
        // click.
        old->deleteLater();
    }
    // The scroll area owns the page from here on.
    setWidget(makePage(inspected).release());
}

// Both pages for a node end with the same row of actions, so an item can be shown in the file
// manager or rescanned before its verdict is in.
std::unique_ptr<QWidget> NodeInspectorView::makePage(const std::optional<Inspected>& inspected) {
    if (!inspected) {
        auto placeholder = std::make_unique<EmptyStateView>(
            localized("Nothing Selected"),
            localized("Select an item in the Explorer or Suggestions to see what it is, why it exists and "
                      "whether it is safe to remove."),
            "sidebar.trailing");
        placeholder->setObjectName("inspectorPlaceholder");
        return placeholder;
    }
    QVBoxLayout* layout = nullptr;
    auto page = column(14, layout);
    page->setObjectName("inspectorPage");
    layout->setContentsMargins(16, 16, 16, 16);
    const auto& node = inspected->node;
    const auto& verdict = inspected->verdict;
    if (!verdict) {
        // With no verdict the header falls back on the category stored in the node.
        layout->addWidget(makeHeader(node, nullptr).release());
        // On the verdict page the summary card holds this notice; here it stands directly on the
        // page.
        addStateNotice(*layout, node);
        auto* spinner = add<QProgressBar>(*layout);
        spinner->setObjectName("inspectorAnalyzing");
        // An empty range turns the bar into a busy indicator without a percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(120);
        spinner->setAccessibleName(localized("Analyzing…"));
        layout->setAlignment(spinner, Qt::AlignHCenter);
        layout->addWidget(
            new ThemedLabel(localized("Analyzing…"), TextStyle::callout, Theme::secondaryLabel()), 0,
            Qt::AlignHCenter); // owned by the page
    } else {
        layout->addWidget(makeSummary(node, *verdict).release());
        layout->addWidget(makeWhy(*inspected).release());
        layout->addWidget(makeDetails(*inspected).release());
    }
    layout->addWidget(makeActions(node).release());
    // Takes up the spare height, so that a short page stays at the top instead of spreading out.
    layout->addStretch(1);
    // Return adds the node to the review while the keyboard is in the inspector; elsewhere, as in the
    // table, it keeps its own meaning.
    if (auto* review = page->findChild<QPushButton*>("inspectorAddToReview")) {
        // Made only when the page has an Add button, so Return does nothing here for an item
        // already in the review. Owned by the page, it goes when the page does, and rebuilds do
        // not pile up shortcuts competing for the key.
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), page.get()); // owned by the page
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Goes through the button, so the key and the mouse take the same path.
        connect(shortcut, &QShortcut::activated, review, &QPushButton::click);
    }
    return page;
}

// A null `verdict` means the analysis is not done: the node's own category then gives the icon and
// the line under the name.
std::unique_ptr<QWidget> NodeInspectorView::makeHeader(const FileNode& node,
                                                       const ClassificationResult* verdict) const {
    auto header = std::make_unique<QWidget>();
    header->setObjectName("inspectorHeader");
    auto* row = new QHBoxLayout(header.get()); // owned by the header
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto category = verdict ? verdict->category() : node.compactClassification.category;
    row->addWidget(new CategoryIcon(category, 36), 0, Qt::AlignVCenter); // owned by the header
    auto* texts = new QVBoxLayout;                                       // owned by the row
    texts->setSpacing(2);
    row->addLayout(texts, 1);
    auto* name = addText(*texts, qt(node.name), TextStyle::title3, std::nullopt, "inspectorName");
    name->setFont(textFont(TextStyle::title3, QFont::DemiBold));
    // At most two lines: with a line spacing of 22 the limit is 44. It is measured after the font
    // is set, since it depends on that font.
    name->setMaximumHeight(2 * name->fontMetrics().lineSpacing());
    name->setWordWrap(true);
    // A name with nowhere to wrap is cut at the column's edge rather than widening the column; the
    // whole name is its tooltip and its accessible name.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(plainToolTip(qt(node.name)));
    name->setAccessibleName(qt(node.name));
    // A verdict gives the path part by part, joined below with "›"; without one the category's
    // name stands alone.
    QStringList path;
    if (verdict)
        for (const auto& part : verdict->categoryPath())
            path << qt(part);
    else
        path << qt(displayName(category));
    addText(*texts, path.join(" › "), TextStyle::caption, Theme::secondaryLabel(), "inspectorCategoryPath");
    return header;
}

// Builds the card from top to bottom: header, badge and size, scan notice, explanation, then
// notices and the review button. A protected item's card ends early.
std::unique_ptr<QWidget> NodeInspectorView::makeSummary(const FileNode& node,
                                                        const ClassificationResult& verdict) {
    auto card = std::make_unique<Card>(QBoxLayout::TopToBottom, 14, 10);
    card->setObjectName("inspectorSummary");
    auto& layout = card->content();
    layout.addWidget(makeHeader(node, &verdict).release());

    auto* recommendation = add<QWidget>(layout);
    recommendation->setObjectName("inspectorRecommendation");
    const auto note = context_.stateNote(node);
    auto size = DisplayFormat::bytes(node.size(SizeMode::allocated));
    // With a state note the item was not read whole, so the size counted is shown as a lower
    // bound.
    if (note)
        size = DisplayFormat::lowerBound(size);
    // Set after the size may have become a lower bound, so that assistive technology hears the
    // same figure as is shown.
    recommendation->setAccessibleName(qt(title(verdict.safetyLevel())) + ", " + size);
    // The badge and the size each have a line: side by side, the longest badge and a size are wider
    // than the column at its narrowest.
    auto* row = new QVBoxLayout(recommendation); // owned by the row's widget
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    add<SafetyBadge>(*row, verdict.safetyLevel());
    auto* sizeLabel = add<ThemedLabel>(*row, size, TextStyle::title2);
    sizeLabel->setObjectName("inspectorSize");
    sizeLabel->setFont(textFont(TextStyle::title2, QFont::DemiBold));
    sizeLabel->setWordWrap(true);
    // Without an alignment the layout would stretch the badge and the size across the column. The
    // loop runs before the stretch is added, whose item has no widget.
    for (int index = 0; index < row->count(); ++index)
        row->setAlignment(row->itemAt(index)->widget(), Qt::AlignLeft);
    row->addStretch(1);
    // What was not read comes before anything that would act on it.
    addStateNotice(layout, node);

    // Returning from this branch is what keeps the consequence, the notices and the review button
    // off a protected item's card.
    if (verdict.safetyLevel() == SafetyLevel::protected_) {
        addText(layout, qt(protectionReason(verdict)), TextStyle::callout, std::nullopt,
                "inspectorExplanation");
        addText(layout, localized("Sorvik will not offer it for removal."), TextStyle::callout,
                Theme::secondaryLabel(), "protectedBanner");
        return card;
    }
    // Just the opening sentence; `makeWhy` shows the whole text when there is more.
    addText(layout, qt(firstSentence(verdict.explanation())), TextStyle::callout, std::nullopt,
            "inspectorExplanation");
    addText(layout, qt(ConsequenceSummary::summary(verdict)), TextStyle::callout, Theme::secondaryLabel(),
            "inspectorConsequence");
    // This notice and the next are independent, so a card may show both.
    if (verdict.appearsActivelyUsed())
        add<SymbolLabel>(layout, localized("Changed recently — it may be in use."), "waveform.path.ecg",
                         TextStyle::callout, Theme::warning())
            ->setObjectName("activelyUsedNotice");
    if (verdict.isCommunityOnly())
        add<SymbolLabel>(layout, localized("Based on community reports — review before removing."),
                         "person.2", TextStyle::callout, Theme::warning())
            ->setObjectName("communityOnlyNotice");
    if (node.isEligibleForReview())
        layout.addWidget(makeReviewButton(node).release());
    return card;
}

// Adds nothing when the context has no note for the node, so callers need not check first.
void NodeInspectorView::addStateNotice(QBoxLayout& layout, const FileNode& node) const {
    const auto note = context_.stateNote(node);
    if (!note)
        return;
    auto* state = add<SymbolLabel>(layout, note->line(), "exclamationmark.triangle", TextStyle::callout,
                                   Theme::warning());
    state->setObjectName("inspectorScanState");
    addText(layout, note->explanation(), TextStyle::callout, Theme::secondaryLabel(),
            "inspectorUnknownContents");
}

// Makes the one button that fits the item's present place in the review. A click does not change
// the button: it changes the review, whose `requestsChanged` signal rebuilds the page with the
// other one.
std::unique_ptr<QWidget> NodeInspectorView::makeReviewButton(const FileNode& node) {
    const auto path = node.path();
    if (context_.cleanup.containsPath(path)) {
        auto button = std::make_unique<SymbolButton>(localized("Remove from Review"), "minus.circle");
        button->setObjectName("inspectorRemoveFromReview");
        button->setMinimumHeight(32);
        // Captures the controller's address and a copy of the path, so the handler needs nothing
        // from the page or the snapshot.
        connect(button.get(), &QPushButton::clicked, this,
                [cleanup = &context_.cleanup, path] { cleanup->removePath(path); });
        return button;
    }
    auto button = std::make_unique<SymbolButton>(localized("Add to Review"), "plus.circle");
    button->setObjectName("inspectorAddToReview");
    button->setMinimumHeight(32);
    button->setDefault(true);
    // The prominent style: the accent colour behind the title.
    auto palette = button->palette();
    // Both colours are set together, so that the title stays readable on the accent colour.
    palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    button->setPalette(palette);
    connect(button.get(), &QPushButton::clicked, this,
            [actions = &context_.actions, id = node.id] { actions->addNodeToReview(id); });
    return button;
}

// Needs a verdict, as `makeDetails` does: both dereference it without a check, and `makePage`
// calls them only where there is one.
std::unique_ptr<QWidget> NodeInspectorView::makeWhy(const Inspected& inspected) {
    const auto& verdict = *inspected.verdict;
    QVBoxLayout* layout = nullptr;
    auto content = column(10, layout);
    const auto& explanation = verdict.explanation();
    // An explanation of one sentence equals its own first sentence and is left out here; a longer
    // one is shown whole.
    if (explanation != firstSentence(explanation))
        addText(*layout, qt(explanation), TextStyle::callout, std::nullopt, "inspectorFullExplanation");
    if (const auto& origin = verdict.origin())
        addRow(*layout, localized("Probable origin"), qt(*origin));
    // Present when the item belongs to a larger one; the link leads there.
    if (const auto& root = inspected.claimRoot) {
        auto* link =
            add<SymbolButton>(*layout, localized("Part of “%@”", {root->name}), "arrow.up.forward.square");
        link->setObjectName("inspectorClaimRoot");
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        // The id is copied, because `root` refers into the snapshot, which is gone once the page
        // is built.
        connect(link, &QPushButton::clicked, this, [actions = &context_.actions, id = root->id] {
            actions->revealInExplorer(id, AppSection::explorer);
        });
        layout->setAlignment(link, Qt::AlignLeft);
    }
    // The knowledge behind the verdict, at the foot of the card.
    add<KnowledgeSection>(*layout, verdict, inspected.node.path(), knowledge_);

    const bool isProtected = verdict.safetyLevel() == SafetyLevel::protected_;
    // The card takes the content over, so everything has to be added to `layout` before this or
    // through the card's own widgets.
    auto card =
        std::make_unique<DisclosureCard>(isProtected ? localized("Why is it protected?") : localized("Why?"),
                                         "questionmark.circle", std::move(content), QString("inspectorWhy"));
    // The stored state is restored before the signal is connected, so only later changes write to
    // `showWhy_`. The next rebuild then opens the card as it was left.
    card->setExpanded(showWhy_);
    connect(card.get(), &DisclosureCard::expandedChanged, this, [this](bool open) { showWhy_ = open; });
    return card;
}

std::unique_ptr<QWidget> NodeInspectorView::makeDetails(const Inspected& inspected) {
    const auto& node = inspected.node;
    const auto& verdict = *inspected.verdict;
    QVBoxLayout* layout = nullptr;
    auto content = column(12, layout);
    // The fixed font at caption size, shared by the path at the top and the rule at the foot.
    auto mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(textFont(TextStyle::caption).pointSizeF());
    // A path has no spaces to wrap at: it breaks anywhere, and its middle is left out past two lines.
    add<ElidedPathLabel>(*layout, qt(node.path()), mono, Theme::secondaryLabel())
        ->setObjectName("inspectorPath");
    // Two equal sizes would say the same twice: with 4096 bytes in both, neither row is shown;
    // with 4096 on disk and 100 logical, both are. An unknown size on disk also brings the rows.
    if (!node.allocatedByteSize || *node.allocatedByteSize != node.byteSize) {
        const bool bound = context_.stateNote(node).has_value();
        const auto shown = [&](std::int64_t bytes) {
            const auto text = DisplayFormat::bytes(bytes);
            // Applies to both sizes, since what was not read is missing from each of them.
            return bound ? DisplayFormat::lowerBound(text) : text;
        };
        addRow(*layout, localized("On disk"), shown(node.size(SizeMode::allocated)));
        addRow(*layout, localized("Logical size"), shown(node.byteSize));
    }
    // A protected item gets no confidence or risk score.
    if (verdict.safetyLevel() != SafetyLevel::protected_) {
        add<ScoreRow>(*layout, localized("Confidence"), verdict.confidence(), std::nullopt,
                      qt(verdict.confidenceDescription()));
        add<ScoreRow>(*layout, localized("Risk"), verdict.riskScore(),
                      Theme::safetyColor(verdict.safetyLevel()), qt(verdict.riskDescription()));
    }
    layout->addWidget(makeDetailsSection(node).release());
    // Metadata and related items may be absent, and then their sections are left out rather than
    // shown empty.
    if (inspected.metadata)
        layout->addWidget(makeMetadataSection(*inspected.metadata).release());
    if (!inspected.related.empty())
        layout->addWidget(makeRelatedSection(inspected.related).release());
    // Cut in the middle, so that both ends of a long identifier stay visible.
    auto* rule = add<ElidedLabel>(*layout, localized("Rule: %@", {verdict.ruleIdentifier()}),
                                  TextStyle::caption, Theme::tertiaryLabel(), Qt::ElideMiddle);
    rule->setObjectName("inspectorRule");
    rule->setFont(mono);

    auto card = std::make_unique<DisclosureCard>(localized("Show details"), "info.circle", std::move(content),
                                                 QString("inspectorDetails"));
    // Kept apart from `showWhy_`, so each card remembers its own state.
    card->setExpanded(showDetails_);
    connect(card.get(), &DisclosureCard::expandedChanged, this, [this](bool open) { showDetails_ = open; });
    return card;
}

// Lists what the scan itself recorded. A row whose value is missing is left out, so the number of
// rows differs from item to item.
std::unique_ptr<QWidget> NodeInspectorView::makeDetailsSection(const FileNode& node) const {
    auto section = std::make_unique<InspectorSection>(localized("Details"), "info.circle");
    auto& layout = section->content();
    const auto note = context_.stateNote(node);
    addRow(layout, localized("Kind"), kindText(node.kind));
    // A single file has no item count; for a folder not read whole the note words the count.
    if (node.isSmallItemsGroup() || node.isContainer())
        addRow(layout, localized("Items"),
               note ? note->count(node.fileCount) : DisplayFormat::count(node.fileCount));
    if (node.modifiedAt)
        addRow(layout, localized("Modified"), DisplayFormat::date(*node.modifiedAt));
    // Of a folder not read whole, that date is its own or that of what was seen: what was not seen
    // may be newer.
    if (node.isContainer() && node.newestModifiedAt && !ScanStateNote::applies(node.scanState))
        addRow(layout, localized("Newest item inside"), DisplayFormat::date(*node.newestModifiedAt));
    // The last opening is shown for single items only, not for containers.
    if (!node.isContainer() && node.accessedAt)
        addRow(layout, localized("Last opened"), dateAlone(*node.accessedAt));
    if (node.createdAt)
        addRow(layout, localized("Created"), dateAlone(*node.createdAt));
    // The note's line takes the place of the plain state title, so the row agrees with the notice
    // on the page.
    addRow(layout, localized("Scan status"), note ? note->line() : qt(title(node.scanState)));
    // The two flags are tested separately, and an item with both gets both notices.
    if (node.flags.contains(NodeFlags::hardLinked))
        add<SymbolLabel>(
            layout, localized("Hard-linked: removing one link frees no space while another link exists."),
            "link.badge.plus", TextStyle::caption)
            ->setObjectName("hardLinkedNotice");
    if (node.flags.contains(NodeFlags::dataless))
        add<SymbolLabel>(layout, localized("Stored in the cloud, not on this computer."), "icloud",
                         TextStyle::caption)
            ->setObjectName("datalessNotice");
    return section;
}

std::unique_ptr<QWidget> NodeInspectorView::makeMetadataSection(const DeepMetadata& metadata) const {
    auto section = std::make_unique<InspectorSection>(localized("Metadata"), "tag");
    auto& layout = section->content();
    // Leaves the row out when the value is absent. The label is passed untranslated and looked up
    // here.
    const auto row = [&](const char* label, const std::optional<std::string>& value) {
        if (value)
            addRow(layout, localized(label), qt(*value));
    };
    // Prefers the readable description and falls back on the identifier; with neither there is no
    // row.
    row("Type", metadata.typeDescription ? metadata.typeDescription : metadata.typeIdentifier);
    // Owner and group are joined by a colon, as in "root:wheel"; when the group is unknown,
    // nothing follows the colon.
    if (metadata.ownerName)
        addRow(layout, localized("Owner"), qt(*metadata.ownerName + ":" + metadata.groupName.value_or("")));
    if (metadata.permissions)
        addRow(layout, localized("Permissions"), qt(*metadata.permissions), true);
    row("Bundle identifier", metadata.bundleIdentifier);
    row("Version", metadata.bundleVersion);
    row("Signed by", metadata.codeSignature);
    row("Downloaded with", metadata.quarantineAgent);
    // Only the first source is shown. The check must stay, as `front` on an empty list is
    // undefined.
    if (!metadata.downloadSources.empty())
        addRow(layout, localized("Downloaded from"), downloadedFrom(metadata.downloadSources.front()));
    row("Points to", metadata.symbolicLinkDestination);
    if (!metadata.extendedAttributeNames.empty()) {
        QStringList names;
        for (const auto& name : metadata.extendedAttributeNames)
            names << qt(name);
        // The row shows how many names there are, and its tooltip lists them one to a line.
        addRow(layout, localized("Extended attributes"),
               DisplayFormat::count(static_cast<std::int64_t>(metadata.extendedAttributeNames.size())))
            ->setToolTip(plainToolTip(names.join('\n')));
    }
    return section;
}

// Makes one flat button per item, with the name and size laid out inside it as labels.
std::unique_ptr<QWidget> NodeInspectorView::makeRelatedSection(const std::vector<FileNode>& nodes) {
    auto section = std::make_unique<InspectorSection>(localized("Related items"), "square.stack.3d.up");
    for (const auto& related : nodes) {
        auto* button = add<QPushButton>(section->content());
        button->setObjectName("inspectorRelated." + qt(related.name));
        button->setFlat(true);
        // The button has no text of its own, so without this it would have no name for assistive
        // technology.
        button->setAccessibleName(qt(related.name));
        button->setToolTip(plainToolTip(qt(related.path())));
        button->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(button); // owned by the button
        line->setContentsMargins(4, 2, 4, 2);
        line->setSpacing(8);
        // The name takes the room the size leaves, cut short rather than pushing the size out.
        auto* name =
            add<ElidedLabel>(*line, qt(related.name), TextStyle::callout, std::nullopt, Qt::ElideMiddle);
        name->setObjectName("inspectorRelatedName");
        // The label covers much of the button, so it carries the same tooltip and the full path
        // shows there too.
        name->setToolTip(button->toolTip());
        line->setStretch(0, 1);
        // Plain labels let a click through to the button; made selectable by mouse, as in
        // `addRow`, they would take it.
        add<ThemedLabel>(*line, DisplayFormat::bytes(related.size(SizeMode::allocated)), TextStyle::callout,
                         Theme::secondaryLabel());
        // A push button works out its height from its own text, which is empty here, and not from
        // the layout inside it. A label 18 high gives a button at least 24 high.
        button->setMinimumHeight(name->sizeHint().height() + 6);
        // Copies the id, since `related` refers to a list that does not outlive the building of
        // the page.
        connect(button, &QPushButton::clicked, this, [actions = &context_.actions, id = related.id] {
            actions->revealInExplorer(id, AppSection::explorer);
        });
    }
    return section;
}

// Makes the row of icon buttons at the foot of the page. Showing the item is offered for every
// node, rescanning and exclusion for containers.
std::unique_ptr<QWidget> NodeInspectorView::makeActions(const FileNode& node) {
    auto actions = std::make_unique<QWidget>();
    actions->setObjectName("inspectorActions");
    auto* row = new QHBoxLayout(actions.get()); // owned by the row's widget
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // These buttons have an icon and no text, so the tip serves as both tooltip and accessible
    // name.
    const auto button = [&](const QString& tip, std::string symbol, const char* name) {
        auto* made = add<SymbolButton>(*row, QString(), std::move(symbol));
        made->setObjectName(name);
        made->setToolTip(tip);
        made->setAccessibleName(tip);
        return made;
    };
    // Linux has no Finder: the desktop's file manager shows the item.
    connect(button(localized("Show in File Manager"), "finder", "inspectorReveal"), &QPushButton::clicked,
            this, [workspace = &context_.workspace, url = NodeContextMenu::fileURL(node.path())] {
                workspace->reveal({url});
            });
    if (node.isContainer()) {
        auto* rescan = button(localized("Rescan"), "arrow.clockwise", "inspectorRescan");
        // Set once here; the view rebuilds the page when the scan phase changes, which brings it
        // up to date.
        rescan->setEnabled(!context_.scan.phase().isScanning());
        connect(rescan, &QPushButton::clicked, this,
                [actions = &context_.actions, id = node.id] { actions->rescanFolder(id); });
        // A container at depth 0 cannot be excluded. This row offers exclusion for containers
        // alone, while the context menu offers it for single files as well.
        if (node.depth >= 1)
            connect(button(localized("Exclude from future scans"), "eye.slash", "inspectorExclude"),
                    &QPushButton::clicked, this, [actions = &context_.actions, path = node.path()] {
                        actions->excludeFromFutureScans(path);
                    });
    }
    // Keeps the buttons together at the leading edge.
    row->addStretch(1);
    return actions;
}

} // namespace sorvik
