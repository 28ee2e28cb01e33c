/*
 * Builds a settings pane of four sections: the switch, the active knowledge, its updates and the
 * stored feedback. Controls do not change the display themselves, apart from the details
 * disclosure: they write to the settings store or call the knowledge controller, and the signals
 * of those two lead to the refresh methods, which read the current state again. The constructor
 * creates the widgets, connects the signals and then runs each refresh once. Actions that can
 * alter how items are explained also apply the knowledge refiner afterwards.
 */
#include "Sorvik/Knowledge/KnowledgeSettings.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/NumberFormatting.hpp"
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"

#include <QSignalBlocker>

namespace sorvik {

using KnowledgeStyle::qt;

namespace {

// Indexes detailLabels_ and detailValues_, so the order has to match both the labels added in the
// constructor and the values in refreshKnowledge. The oldest check, for example, is 6 here, the
// seventh label and the seventh value. A new row goes before rowCount, and at the same place in
// all three lists.
enum DetailRow { name, version, origin, locations, sources, community, oldest, rowCount };

QString number(std::int64_t value) {
    return qt(NumberFormatting::grouped(value));
}

} // namespace

KnowledgeSettings::KnowledgeSettings(KnowledgeController& knowledge, SettingsStore& settings,
                                     LinkController& links, AppActions& actions, QWidget* parent)
    : SettingsForm(parent), knowledge_(knowledge), settings_(settings), links_(links), actions_(actions),
      active_(localized("Active knowledge")), updates_(localized("Updates")),
      feedback_(localized("Your feedback")),
      enabled_(localized("Explain items using Sorvik's file knowledge")),
      enabledNote_(
          localized("A file inside Sorvik that adds explanations and links. It never makes anything look "
                    "safer, and it needs no network connection.")),
      summary_(QString(), TextStyle::body), showSources_(localized("Show Sources and Attribution…")),
      detailsHeader_(localized("Details"), "list.bullet.rectangle"),
      updatesNote_(
          localized("Sorvik never downloads anything. An update is a file you choose, it is checked "
                    "before it is used, and a failed update leaves the current knowledge untouched.")),
      storedTitle_(localized("Stored on this computer"), TextStyle::body),
      storedCount_(QString(), TextStyle::body),
      sharing_(localized("Prepare feedback for sharing with the developer")),
      sharingNote_(
          localized("Off by default. Feedback stays on this computer; turning this on only lets you export "
                    "an anonymous file — no paths, file names or notes — to send yourself.")),
      export_(localized("Export Redacted Feedback…")), delete_(localized("Delete All Feedback")) {
    setObjectName("knowledgeSettings");

    enabled_.setObjectName("knowledgeEnabledToggle");
    // toggled also fires when code changes the box, which is why refreshSwitches blocks it. The
    // setting is written before the refiner is applied, so that the new value is already in the
    // store by then.
    connect(&enabled_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.update([on](UserSettings& changed) { changed.intelligence.knowledgeBaseEnabled = on; });
        actions_.applyKnowledgeRefiner();
    });
    switchSection_.addRow(enabled_);
    switchSection_.addRow(enabledNote_);
    addSection(switchSection_);

    summary_.setObjectName("knowledgeSummaryLine");
    summary_.setWordWrap(true);
    active_.addRow(summary_);
    showSources_.setObjectName("showKnowledgeSources");
    connect(&showSources_, &QPushButton::clicked, this, &KnowledgeSettings::showSources);
    active_.addRow(showSources_);
    active_.rows().setAlignment(&showSources_, Qt::AlignLeading);
    detailsHeader_.setObjectName("knowledgeDetails");
    // The header's state is flipped first and the content follows it, so the two cannot drift
    // apart.
    connect(&detailsHeader_, &DisclosureHeader::clicked, this, [this] {
        detailsHeader_.setExpanded(!detailsHeader_.isExpanded());
        detailsContent_.setVisible(detailsHeader_.isExpanded());
    });
    active_.addRow(detailsHeader_);
    detailsGrid_.setContentsMargins(0, 0, 0, 0);
    detailsGrid_.setHorizontalSpacing(16);
    detailsGrid_.setColumnStretch(1, 1);
    // The position in this list becomes the row number, as addDetailRow counts upwards from zero.
    for (const auto* label : {"Name", "Version", "Comes from", "Locations described", "Sources",
                              "From community reports", "Oldest check"})
        addDetailRow(localized(label));
    detailsContent_.setLayout(&detailsGrid_);
    // Starts closed, to be opened by the header. The values are filled in all the same, as
    // refreshKnowledge does not look at this.
    detailsContent_.setVisible(false);
    active_.addRow(detailsContent_);
    addSection(active_);

    buildUpdates();
    addSection(updates_);

    storedRow_.addWidget(&storedTitle_);
    storedRow_.addStretch(1);
    storedRow_.addWidget(&storedCount_);
    feedback_.rows().addLayout(&storedRow_);
    sharing_.setObjectName("feedbackSharingToggle");
    connect(&sharing_, &QCheckBox::toggled, this, [this](bool on) {
        // Unlike the knowledge switch, this one does not apply the refiner; it decides about
        // export and not about explanations.
        settings_.update([on](UserSettings& changed) { changed.intelligence.feedbackSharingOptIn = on; });
    });
    feedback_.addRow(sharing_);
    feedback_.addRow(sharingNote_);
    connect(&export_, &QPushButton::clicked, this, &KnowledgeSettings::exportFeedback);
    connect(&delete_, &QPushButton::clicked, this, &KnowledgeSettings::deleteAllFeedback);
    feedbackButtons_.addWidget(&export_);
    feedbackButtons_.addWidget(&delete_);
    feedbackButtons_.addStretch(1);
    feedback_.rows().addLayout(&feedbackButtons_);
    addSection(feedback_);

    connect(&knowledge_, &KnowledgeController::baseChanged, this, &KnowledgeSettings::refreshKnowledge);
    // Text and error flag have separate signals, and either may arrive first. Each rebuilds the
    // message from both current values, so the icon and colour are right after the second at the
    // latest.
    connect(&knowledge_, &KnowledgeController::lastMessageChanged, this, &KnowledgeSettings::refreshMessage);
    connect(&knowledge_, &KnowledgeController::lastMessageIsErrorChanged, this,
            &KnowledgeSettings::refreshMessage);
    connect(&knowledge_, &KnowledgeController::feedbackChanged, this, &KnowledgeSettings::refreshFeedback);
    // The feedback is refreshed along with the switches because the export button depends on the
    // sharing setting.
    connect(&settings_, &SettingsStore::settingsChanged, this, [this] {
        refreshSwitches();
        refreshFeedback();
    });
    // These first runs come last because refreshKnowledge indexes the detail rows and tests
    // builtIn_, both of which have to be set up by now.
    refreshSwitches();
    refreshKnowledge();
    refreshMessage();
    refreshFeedback();
}

// The row number is taken before the label is appended, so it equals the new label's index. The
// third call finds two labels and uses grid row 2, which is origin.
void KnowledgeSettings::addDetailRow(const QString& label) {
    const int row = static_cast<int>(detailLabels_.size());
    detailLabels_.push_back(std::make_unique<ThemedLabel>(label, TextStyle::body));
    detailValues_.push_back(
        std::make_unique<ThemedLabel>(QString(), TextStyle::body, Theme::secondaryLabel()));
    detailValues_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailValues_.back()->setWordWrap(true);
    detailsGrid_.addWidget(detailLabels_.back().get(), row, 0);
    detailsGrid_.addWidget(detailValues_.back().get(), row, 1);
}

// Whether there is an installer is asked once, here. Without one install_ and builtIn_ stay null
// and a sentence takes their place, which is why refreshKnowledge tests builtIn_ before using it.
void KnowledgeSettings::buildUpdates() {
    if (knowledge_.installer()) {
        install_ = std::make_unique<QPushButton>(localized("Install Knowledge Update…"));
        install_->setObjectName("installKnowledgePack");
        connect(install_.get(), &QPushButton::clicked, this, &KnowledgeSettings::installUpdate);
        builtIn_ = std::make_unique<QPushButton>(localized("Use Built-in Knowledge"));
        connect(builtIn_.get(), &QPushButton::clicked, this, &KnowledgeSettings::useBuiltInKnowledge);
        updateButtons_.addWidget(install_.get());
        updateButtons_.addWidget(builtIn_.get());
        updateButtons_.addStretch(1);
        updates_.rows().addLayout(&updateButtons_);
    } else {
        noInstaller_ = std::make_unique<ThemedLabel>(
            localized("This build uses only the knowledge that ships with the app."), TextStyle::callout,
            Theme::secondaryLabel());
        noInstaller_->setWordWrap(true);
        updates_.addRow(*noInstaller_);
    }
    updates_.addRow(updatesNote_);
    messageSlot_.setContentsMargins(0, 0, 0, 0);
    // Reserves the place below the note for the label that refreshMessage creates and removes; the
    // layout stays empty while there is no message.
    updates_.rows().addLayout(&messageSlot_);
}

// isHidden() tells whether the row itself was hidden, not whether it can be seen, so the rows are
// listed even while the details are closed. Testing the label is enough, since refreshKnowledge
// hides label and value together.
QList<std::pair<QString, QString>> KnowledgeSettings::details() const {
    QList<std::pair<QString, QString>> rows;
    for (std::size_t row = 0; row < detailLabels_.size(); ++row)
        if (!detailLabels_[row]->isHidden())
            rows.append({detailLabels_[row]->text(), detailValues_[row]->text()});
    return rows;
}

void KnowledgeSettings::showSources() {
    sheet_ = std::make_unique<KnowledgeSourcesSheet>(knowledge_.base().pack(), links_, this);
    sheet_->setWindowModality(Qt::WindowModal);
    // release() empties sheet_ and leaves the deletion to Qt alone; if sheet_ kept the pointer,
    // the next press would delete the same sheet again.
    connect(sheet_.get(), &QDialog::finished, this, [this] {
        // The sheet is still finishing the press that closed it.
        sheet_.release()->deleteLater();
    });
    sheet_->open();
}

// The refiner is applied after the installation call whatever came of it, as no result is looked
// at here. The outcome is shown through the controller's message.
void KnowledgeSettings::installUpdate() {
    knowledge_.chooseAndInstallPack();
    actions_.applyKnowledgeRefiner();
}

void KnowledgeSettings::useBuiltInKnowledge() {
    knowledge_.useBuiltInKnowledge();
    actions_.applyKnowledgeRefiner();
}

// The sharing choice is read at the moment of the press and handed on, so the controller is told
// of it as well as the button's enabled state.
void KnowledgeSettings::exportFeedback() {
    knowledge_.exportFeedback(settings_.settings().intelligence.feedbackSharingOptIn);
}

// The continuation runs in the thread of knowledge_, its context object, and only after the
// removal has finished. It does not capture this. A caller may drop the returned future, as the
// button's connection does, without cancelling the removal.
QFuture<void> KnowledgeSettings::deleteAllFeedback() {
    // The controller outlives the pane, so the refiner is applied even when the window has closed.
    return knowledge_.removeAllFeedback().then(&knowledge_,
                                               [&actions = actions_] { actions.applyKnowledgeRefiner(); });
}

// Reads title, counts, origin and dates through one descriptor built from the current base, so the
// summary line and the detail rows agree with each other.
void KnowledgeSettings::refreshKnowledge() {
    const KnowledgePackDescriptor pack(knowledge_.base().pack(), knowledge_.base().origin());
    const auto originName = qt(title(pack.origin));
    summary_.setText(localizedPlural(
        pack.entryCount, "%lld location described · version %@ · %@",
        "%lld locations described · version %@ · %@",
        {pack.entryCount, NumberFormatting::grouped(pack.version), originName.toStdString()}));
    // Filled by position in the order of DetailRow. A missing line would still compile, shift the
    // later values up by one and leave the last one empty.
    const QString values[rowCount] = {
        qt(pack.title),
        number(pack.version),
        originName,
        number(pack.entryCount),
        number(pack.sourceCount),
        number(pack.communityEntryCount),
        pack.oldestVerification ? qt(DateFormatting::abbreviated(*pack.oldestVerification)) : QString(),
    };
    for (int row = 0; row < rowCount; ++row)
        detailValues_[static_cast<std::size_t>(row)]->setText(values[row]);
    // A pack without a verification date has an empty value in this row, so label and value are
    // both hidden. They are shown again when a later pack has a date.
    detailLabels_[oldest]->setHidden(!pack.oldestVerification);
    detailValues_[oldest]->setHidden(!pack.oldestVerification);
    // Going back to the built-in knowledge makes sense only while an installed pack is active; at
    // any other time the button is disabled.
    if (builtIn_)
        builtIn_->setEnabled(pack.origin == KnowledgePackOrigin::installed);
}

// The old label is destroyed first, which also takes it out of messageSlot_, so at most one
// message is shown. Without a message the method stops there and the slot stays empty.
void KnowledgeSettings::refreshMessage() {
    message_.reset();
    const auto& text = knowledge_.lastMessage();
    if (!text)
        return;
    const bool isError = knowledge_.lastMessageIsError();
    message_ =
        std::make_unique<SymbolLabel>(*text, isError ? "exclamationmark.triangle" : "checkmark.circle",
                                      TextStyle::callout, isError ? Theme::warning() : Theme::success());
    message_->setObjectName("knowledgeMessage");
    messageSlot_.addWidget(message_.get());
}

// Export needs both consent and something to export, deletion just the latter. With three records
// and sharing off, delete is enabled and export is not; with none, both are disabled whatever the
// setting.
void KnowledgeSettings::refreshFeedback() {
    const auto count = static_cast<std::int64_t>(knowledge_.feedback().size());
    storedCount_.setText(number(count));
    export_.setEnabled(settings_.settings().intelligence.feedbackSharingOptIn && count > 0);
    delete_.setEnabled(count > 0);
}

// Copies the stored settings into the boxes with their signals blocked until the end of the
// method. Otherwise a changed box would run its toggled handler, write the value just read back to
// the store and, for enabled_, apply the refiner once more.
void KnowledgeSettings::refreshSwitches() {
    const auto& intelligence = settings_.settings().intelligence;
    const QSignalBlocker quietEnabled(enabled_);
    const QSignalBlocker quietSharing(sharing_);
    enabled_.setChecked(intelligence.knowledgeBaseEnabled);
    sharing_.setChecked(intelligence.feedbackSharingOptIn);
}

} // namespace sorvik
