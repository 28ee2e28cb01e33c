/*
 * Builds the section's column once, in the constructor, from a classification and a path that stay
 * const afterwards. A part with nothing to show is not created: its pointer stays null, and the
 * later methods test for that before they touch it. After construction three things still change:
 * how much evidence the two groups show, the community search sheet, and the note that a verdict
 * is stored. A verdict goes from a button through submitFeedback to the knowledge controller, and
 * comes back both by the callback given there and by the feedbackChanged signal, which end in
 * refreshStored.
 */
#include "Sorvik/Knowledge/KnowledgeSection.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/CommunityBadge.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikKnowledge/CommunitySearchQueryBuilder.hpp"

#include <QPointer>
#include <algorithm>

namespace sorvik {

using KnowledgeStyle::qt;
using Kind = Evidence::Kind;

// Membership is what counts here, not order: makeGroup keeps the order of the classification's
// evidence. A kind in neither array is left out without notice, and one in both would be listed
// twice. The size is part of the type, so it has to follow the list; too large a number would
// compile and fill the rest with zero values.
const std::array<Evidence::Kind, 16> KnowledgeSection::foundHereKinds{
    Kind::location,         Kind::pathPattern,       Kind::fileExtension, Kind::typeIdentifier,
    Kind::modificationAge,  Kind::accessAge,         Kind::activity,      Kind::size,
    Kind::packageStructure, Kind::extendedAttribute, Kind::siblingMarker, Kind::reproducibility,
    Kind::symbolicLink,     Kind::hardLink,          Kind::protection,    Kind::heuristic};

const std::array<Evidence::Kind, 4> KnowledgeSection::ownershipKinds{
    Kind::bundleIdentifier, Kind::owner, Kind::installedApplication, Kind::runningApplication};

namespace {

// The fallback sentence stands in for a missing assessment, not for an empty explanation. An
// assessment whose explanation is empty gives an empty string, and addUncertainty then adds no
// panel.
QString uncertaintyOf(const ClassificationResult& classification) {
    if (const auto& assessment = classification.knowledge())
        return qt(assessment->uncertaintyExplanation);
    return localized("No documented description for this location — review it yourself.");
}

} // namespace

// The initialisers read classification_ and not the parameter, which has been moved from by then.
// This relies on classification_ being declared before headline_ and tierBadge_ in the class,
// because members are initialised in the order of declaration.
KnowledgeSection::KnowledgeSection(ClassificationResult classification, std::string path, Services services,
                                   QWidget* parent)
    : QWidget(parent), classification_(std::move(classification)), path_(std::move(path)),
      services_(services), headline_(classification_.knowledge() ? qt(classification_.knowledge()->headline)
                                                                 : localized("Based on Sorvik's own rules."),
                                     TextStyle::callout),
      badges_(8, 4), tierBadge_(classification_.evidenceTier()),
      search_(localized("Search community sources…"), "magnifyingglass"), feedbackRow_(8, 4),
      feedbackQuestion_(localized("Was this explanation right?"), TextStyle::caption,
                        Theme::secondaryLabel()),
      accurate_(QString(), std::string(symbolName(FeedbackVerdict::accurate))),
      inaccurate_(QString(), std::string(symbolName(FeedbackVerdict::inaccurate))),
      stored_(localized("Stored on this computer"), TextStyle::caption, Theme::tertiaryLabel()) {
    setObjectName("knowledgeSection");
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(10);

    headline_.setObjectName("knowledgeHeadline");
    headline_.setWordWrap(true);
    column_.addWidget(&headline_);

    // Badges that do not fit beside each other go on to the next line.
    badges_.addWidget(&tierBadge_);
    if (const auto& assessment = classification_.knowledge()) {
        if (assessment->isCommunityInformed) {
            communityBadge_ = std::make_unique<CommunityBadge>(assessment->isCommunityOnly);
            badges_.addWidget(communityBadge_.get());
        }
        // A count of zero creates no label, so sourceCount() returns null instead of pointing to a
        // badge that says zero.
        if (const auto count = assessment->independentSourceCount(); count >= 1) {
            sourceCount_ =
                std::make_unique<SymbolLabel>(independentSourcesText(static_cast<std::int64_t>(count)),
                                              "link", TextStyle::caption, Theme::secondaryLabel());
            sourceCount_->setObjectName("knowledgeSourceCount");
            sourceCount_->label().setWordWrap(false);
            badges_.addWidget(sourceCount_.get());
        }
    }
    column_.addLayout(&badges_);

    if (const auto& verified = classification_.lastVerifiedAt()) {
        lastVerified_ = std::make_unique<ThemedLabel>(
            localized("Last verified %@", {DateFormatting::abbreviated(*verified)}), TextStyle::caption,
            Theme::secondaryLabel());
        lastVerified_->setObjectName("knowledgeLastVerified");
        column_.addWidget(lastVerified_.get());
    }

    // Either call may return null, for evidence without a fitting kind; the loop below skips such
    // a group.
    foundHere_ = makeGroup(localized("What we found here"), "internaldrive", foundHereKinds);
    ownership_ = makeGroup(localized("Which app it belongs to"), "app.badge", ownershipKinds);
    for (auto* group : {foundHere_.get(), ownership_.get()}) {
        if (!group)
            continue;
        // A request from one group opens both, since the slot expands foundHere_ and ownership_
        // together.
        connect(group, &EvidenceGroup::showAllRequested, this, &KnowledgeSection::setShowAllEvidence);
        column_.addWidget(group);
    }

    addAssessment();
    addSources();
    addUncertainty();
    addActions();
    // Installing the layout makes this widget the parent of the widgets added so far, so the parts
    // have to be in the column by now.
    setLayout(&column_);

    connect(&services_.knowledge, &KnowledgeController::feedbackChanged, this,
            &KnowledgeSection::refreshStored);
    // Shows a verdict recorded before this section was made, for which no signal will come. It has
    // to follow setLayout: stored_ needs its parent first, because setVisible(true) on a widget
    // without one opens it as a window of its own.
    refreshStored();
}

// Copies the matching evidence, in its original order, into a new group, or returns null when
// nothing matches. Evidence of the kinds size, owner and location, for example, gives size and
// location with foundHereKinds, and owner alone with ownershipKinds.
std::unique_ptr<EvidenceGroup> KnowledgeSection::makeGroup(const QString& title, std::string symbolName,
                                                           std::span<const Evidence::Kind> kinds) const {
    std::vector<Evidence> lines;
    for (const auto& evidence : classification_.evidence())
        if (std::ranges::find(kinds, evidence.kind) != kinds.end())
            lines.push_back(evidence);
    if (lines.empty())
        return nullptr;
    return std::make_unique<EvidenceGroup>(title, std::move(symbolName), std::move(lines));
}

// The entry and the conflicts are tested separately: an assessment without a primary match can
// still show its conflicts, and one without conflicts can still show its entry.
void KnowledgeSection::addAssessment() {
    const auto& assessment = classification_.knowledge();
    if (!assessment)
        return;
    if (const auto* match = assessment->primaryMatch()) {
        entry_ = std::make_unique<KnowledgeEntryBlock>(*assessment, *match);
        column_.addWidget(entry_.get());
    }
    if (!assessment->conflicts.empty()) {
        conflicts_ = std::make_unique<KnowledgeConflictsBlock>(assessment->conflicts);
        column_.addWidget(conflicts_.get());
    }
}

// Leaves before anything is made when there are no references, so the heading never stands above
// an empty list.
void KnowledgeSection::addSources() {
    if (classification_.sourceReferences().empty())
        return;
    sources_ = std::make_unique<QWidget>();
    sources_->setObjectName("knowledgeSources");
    sourcesColumn_ = std::make_unique<QVBoxLayout>();
    sourcesColumn_->setContentsMargins(0, 0, 0, 0);
    sourcesColumn_->setSpacing(6);
    sourcesHeading_ = KnowledgeStyle::heading(localized("Sources"), "link");
    sourcesColumn_->addWidget(sourcesHeading_.get());
    for (const auto& source : classification_.sourceReferences()) {
        sourceRows_.push_back(std::make_unique<SourceRow>(source, services_.links));
        sourcesColumn_->addWidget(sourceRows_.back().get());
    }
    sources_->setLayout(sourcesColumn_.get());
    column_.addWidget(sources_.get());
}

// Runs after addSources and before addActions, and this order of calls alone sets the panel's
// place in the column.
void KnowledgeSection::addUncertainty() {
    const auto text = uncertaintyOf(classification_);
    if (text.isEmpty())
        return;
    uncertainty_ = std::make_unique<TintedPanel>(KnowledgeStyle::quaternary(), 0.4, 8, 0);
    uncertainty_->setObjectName("knowledgeUncertainty");
    uncertaintyLabel_ = std::make_unique<SymbolLabel>(text, "questionmark.circle", TextStyle::callout);
    uncertainty_->content().addWidget(uncertaintyLabel_.get());
    column_.addWidget(uncertainty_.get());
}

void KnowledgeSection::addActions() {
    actions_.setSpacing(8);
    const QFont small = textFont(TextStyle::subheadline);
    search_.setObjectName("searchCommunitySources");
    search_.setFont(small);
    search_.setToolTip(plainToolTip(localized("You see exactly what would be sent first.")));
    connect(&search_, &QPushButton::clicked, this, &KnowledgeSection::startCommunitySearch);
    actions_.addWidget(&search_, 0, Qt::AlignLeft);

    // Short of room, the note that a verdict is stored goes on to a line of its own, then the buttons.
    feedbackRow_.addWidget(&feedbackQuestion_);
    // The loop sets up one button per verdict in the table, found through feedbackButton. A
    // further verdict needs a button of its own there; otherwise it would land on inaccurate_,
    // rename it and connect it a second time, so that one press records two verdicts.
    for (const auto verdict : feedbackVerdictTable.allCases()) {
        auto& button = feedbackButton(verdict);
        const auto title = qt(sorvik::title(verdict));
        button.setObjectName(QString("feedback.") + qt(rawValue(verdict)));
        button.setAccessibleName(title);
        button.setToolTip(plainToolTip(title));
        button.setFlat(true);
        button.setFont(small);
        // The returned future is dropped here; the outcome reaches the user through the callback
        // in submitFeedback.
        connect(&button, &QPushButton::clicked, this, [this, verdict] { submitFeedback(verdict); });
        feedbackRow_.addWidget(&button);
    }
    stored_.setFont(KnowledgeStyle::caption2());
    feedbackRow_.addWidget(&stored_);
    actions_.addLayout(&feedbackRow_);
    column_.addLayout(&actions_);
}

// Empty when no panel was made, so callers need not test uncertaintyBox() first.
QString KnowledgeSection::uncertaintyText() const {
    return uncertaintyLabel_ ? uncertaintyLabel_->text() : QString();
}

SymbolButton& KnowledgeSection::feedbackButton(FeedbackVerdict verdict) {
    return verdict == FeedbackVerdict::accurate ? accurate_ : inaccurate_;
}

// Works in one direction: nothing here sets showAllEvidence_ back to false.
void KnowledgeSection::setShowAllEvidence() {
    showAllEvidence_ = true;
    for (auto* group : {foundHere_.get(), ownership_.get()})
        if (group)
            group->setShowAll(true);
}

// Builds the request first and compares it with the one on show. The same identity leaves the open
// sheet as it is, so a repeated press does not discard it; a different one replaces the sheet.
void KnowledgeSection::startCommunitySearch() {
    const CommunitySearchQueryBuilder builder{services_.knowledge.makeRedactor()};
    auto request = builder.makeRequest(path_, CommunitySearchDestination::web);
    if (sheet_ && searchRequest_ &&
        CommunitySearchSheet::identity(*searchRequest_) == CommunitySearchSheet::identity(request))
        return;
    // Keeps a copy for the next comparison, which must be taken before the request is moved into
    // the sheet.
    searchRequest_ = request;
    sheet_ = std::make_unique<CommunitySearchSheet>(std::move(request), services_.links, this);
    sheet_->setWindowModality(Qt::WindowModal);
    // Clears both members, so the next search opens a new sheet even for the same request.
    // release() gives up ownership before Qt deletes the sheet; with sheet_ still holding it, the
    // sheet would be deleted twice.
    connect(sheet_.get(), &QDialog::finished, this, [this] {
        searchRequest_.reset();
        // The sheet is still finishing the press that closed it.
        sheet_.release()->deleteLater();
    });
    // open() returns at once, so the result of the dialog arrives through the finished signal
    // above.
    sheet_->open();
}

// Needs no section, as it is static. The path enters the record through pattern() alone; the rule,
// entry, category and safety level are those of the classification passed in. Each call draws a
// new id and time, so two presses of the same button give two distinct records.
ClassificationFeedback KnowledgeSection::makeFeedback(const ClassificationResult& classification,
                                                      std::string_view path,
                                                      const KnowledgeController& knowledge,
                                                      FeedbackVerdict verdict) {
    ClassificationFeedback feedback;
    feedback.id = Uuid::random();
    feedback.createdAt = Date::now();
    feedback.genericPattern = knowledge.feedbackPatterns().pattern(path);
    feedback.ruleIdentifier = classification.ruleIdentifier();
    feedback.knowledgeEntryID = classification.knowledgeEntryID();
    feedback.category = classification.category();
    feedback.safetyLevel = classification.safetyLevel();
    feedback.verdict = verdict;
    feedback.appVersion = knowledge.applicationVersion();
    return feedback;
}

// The callback may run after the section is gone. It therefore captures the actions and banners by
// reference, which outlive the section, and the section itself through a QPointer that turns null
// on deletion.
QFuture<void> KnowledgeSection::submitFeedback(FeedbackVerdict verdict) {
    auto& actions = services_.actions;
    auto& banners = services_.banners;
    return services_.knowledge.recordFeedback(
        makeFeedback(classification_, path_, services_.knowledge, verdict),
        [&actions, &banners, section = QPointer(this)](std::optional<QString> error) {
            // A failure ends here: the refiner is not applied and feedbackSaved_ stays as it was.
            if (error) {
                banners.show(localized("Your feedback could not be stored: %@", {error->toStdString()}),
                             "exclamationmark.triangle");
                return;
            }
            // The pointer is tested after this call and not before, so a section deleted while the
            // refiner is applied is noticed too.
            actions.applyKnowledgeRefiner();
            if (section)
                section->setFeedbackSaved();
            banners.show(localized("Saved on this computer only."), "internaldrive");
        });
}

void KnowledgeSection::setFeedbackSaved() {
    feedbackSaved_ = true;
    refreshStored();
}

// Either source is enough. The flag covers a verdict this section has just stored, and the lookup
// by path covers one recorded earlier, perhaps through another section.
void KnowledgeSection::refreshStored() {
    stored_.setVisible(feedbackSaved_ || services_.knowledge.feedbackVerdict(path_).has_value());
}

} // namespace sorvik
