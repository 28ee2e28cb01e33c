/*
 * Stacks the diagnostics cards in a scrolling column and builds the plain-text summary that can be
 * copied. Two refresh paths keep it current: refreshNotices shows or hides the storage, history,
 * interruption and recovery cards, and followKnowledge rebuilds the knowledge figures. Both are
 * connected to their sources' signals and then run once from the constructor. The text builders
 * with parameters work on their arguments alone, apart from the live controllers.
 */
#include "Sorvik/Scan/DiagnosticsView.hpp"

#include "Sorvik/Scan/OperatingSystemName.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ScanIssue.hpp"

#include <QClipboard>
#include <QGuiApplication>

namespace sorvik {

namespace {

constexpr int cardPadding = 16;
constexpr int cardSpacing = 10;

} // namespace

DiagnosticsView::DiagnosticsView(ScanController& scan, KnowledgeController& knowledge,
                                 CleanupController& cleanup, PermissionsController& permissions,
                                 SettingsStore& settings, const AppEnvironment& environment,
                                 BannerCenter& banners, QWidget* parent)
    : QScrollArea(parent), scanController_(scan), knowledgeController_(knowledge),
      cleanupController_(cleanup), permissions_(permissions), environment_(environment), banners_(banners),
      access_(permissions), storage_(QBoxLayout::TopToBottom, cardPadding, cardSpacing),
      storageLine_({}, "externaldrive.badge.exclamationmark", TextStyle::body),
      history_(QBoxLayout::TopToBottom, cardPadding, cardSpacing),
      historyLine_({}, "clock.arrow.circlepath", TextStyle::body),
      interruption_(QBoxLayout::TopToBottom, cardPadding, cardSpacing),
      interruptionLine_(localized("A previous scan was interrupted before it finished. Its partial results "
                                  "were kept."),
                        "exclamationmark.arrow.circlepath", TextStyle::body),
      cleanupRecovery_(QBoxLayout::TopToBottom, cardPadding, cardSpacing),
      cleanupRecoveryLine_({}, "exclamationmark.arrow.triangle.2.circlepath", TextStyle::body),
      knowledge_(settings), scanNotes_(scan, permissions) {
    setObjectName("screen.diagnostics");
    setAccessibleName(localized("Diagnostics"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    storage_.setObjectName("diagnosticsStorage");
    storage_.content().addWidget(&storageLine_);
    history_.setObjectName("diagnosticsHistory");
    history_.content().addWidget(&historyLine_);
    interruption_.setObjectName("diagnosticsInterruption");
    interruption_.content().addWidget(&interruptionLine_);
    cleanupRecovery_.setObjectName("diagnosticsCleanupRecovery");
    cleanupRecovery_.content().addWidget(&cleanupRecoveryLine_);

    column_.setContentsMargins(24, 24, 24, 24);
    column_.setSpacing(18);
    // This is the order from top to bottom; a hidden notice card takes no space in the column.
    for (auto* card : std::initializer_list<QWidget*>{&access_, &storage_, &history_, &interruption_,
                                                      &cleanupRecovery_, &knowledge_, &scanNotes_})
        column_.addWidget(card);
    column_.addStretch(1);
    content_.setLayout(&column_);
    content_.setMaximumWidth(maximumContentWidth);
    // The column keeps to the leading edge; the rest of a wide window stays empty.
    row_.setContentsMargins(0, 0, 0, 0);
    // The content has the stretch, so it grows first, up to its maximum width; beyond that the
    // empty stretch takes what is left.
    row_.addWidget(&content_, 1);
    row_.addStretch(0);
    page_.setLayout(&row_);
    // setWidget turns the page's background fill on, so the fill has to be cleared after this
    // call, not before.
    setWidget(&page_);
    // The page shows the detail column's canvas through it; the scroll area would fill it.
    page_.setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    connect(&scanNotes_.copySummary(), &QPushButton::clicked, this, &DiagnosticsView::copySummary);
    // One slot serves all these signals, as refreshNotices reads its sources afresh and does not
    // need to know which one changed.
    for (const auto signal :
         {&ScanController::persistenceWarningChanged, &ScanController::interruptedSessionsRecoveredChanged})
        connect(&scanController_, signal, this, &DiagnosticsView::refreshNotices);
    for (const auto signal : {&CleanupController::historyErrorChanged, &CleanupController::recoveryChanged})
        connect(&cleanupController_, signal, this, &DiagnosticsView::refreshNotices);
    connect(environment_.databaseRecovery.get(), &DatabaseRecovery::recovered, this,
            &DiagnosticsView::refreshNotices);
    refreshNotices();
    for (const auto signal : {&KnowledgeController::baseChanged, &KnowledgeController::loadFailuresChanged})
        connect(&knowledgeController_, signal, this, &DiagnosticsView::followKnowledge);
    followKnowledge();
}

// The base and the load failures are read together, so either signal gives a result made from the
// current pair.
void DiagnosticsView::followKnowledge() {
    const auto& knowledge = knowledgeController_;
    setKnowledge(KnowledgeDiagnostics::make(knowledge.base(), knowledge.loadFailures()));
}

// Permissions can change outside the app while this screen is hidden, so showing it asks for them
// again.
void DiagnosticsView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    permissions_.refresh();
}

// A notice card is visible exactly while its source has something to report. Text that varies is
// written only then, so a hidden card may still hold an old message.
void DiagnosticsView::refreshNotices() {
    const auto text = storageText(environment_.storageWarning, scanController_.persistenceWarning(),
                                  environment_.databaseRecovery->text());
    storage_.setVisible(text.has_value());
    if (text) {
        storageLine_.label().setText(*text);
        storageLine_.setAccessibleName(*text);
    }
    // The wording is fixed in the constructor and names no number, so one recovered session and
    // several look the same.
    interruption_.setVisible(scanController_.interruptedSessionsRecovered() >= 1);
    const auto& recovery = cleanupController_.recovery();
    cleanupRecovery_.setVisible(recovery.has_value());
    if (recovery) {
        // The recovery record decides which of two interrupted operations is described; one that
        // settled no cleanups is told as a put back.
        const auto line =
            recovery->settledCleanups()
                ? localized("A previous cleanup was interrupted before it finished. Sorvik settled each of "
                            "its items by where it found it; History shows what was moved and what stayed.")
                : localized("A previous put back was interrupted before it finished. Sorvik settled each of "
                            "its items by where it found it; History shows what was put back and what "
                            "stayed in the Trash.");
        cleanupRecoveryLine_.label().setText(line);
        cleanupRecoveryLine_.setAccessibleName(line);
    }
    const auto& history = cleanupController_.historyError();
    history_.setVisible(history.has_value());
    if (history) {
        historyLine_.label().setText(*history);
        historyLine_.setAccessibleName(*history);
    }
}

// Joins up to two messages. With no fallback, a warning "disk full" and a recovery "Restored" give
// "Restored", a blank line, then "Results could not be saved: disk full". With both a fallback and
// a warning, the warning is left out. With none of the three the result is empty, which hides the
// storage card.
std::optional<QString> DiagnosticsView::storageText(const std::optional<std::string>& fallback,
                                                    const std::optional<QString>& warning,
                                                    const std::optional<std::string>& recovery) {
    // A database that could not be opened outweighs a failed write into the memory stand-in.
    const auto reason = fallback  ? std::optional(*fallback)
                        : warning ? std::optional(warning->toStdString())
                                  : std::nullopt;
    const auto failure =
        reason ? std::optional(localized("Results could not be saved: %@", {*reason})) : std::nullopt;
    if (!recovery)
        return failure;
    const auto recovered = QString::fromStdString(*recovery);
    return failure ? recovered + "\n\n" + *failure : recovered;
}

QString DiagnosticsView::summaryText() const {
    const auto& session = scanController_.session();
    // Without a session the counts are empty, and the summary is just the version and the system
    // name.
    return summaryText(environment_.configuration, OperatingSystemName::current(),
                       session ? session->summary.issueCounts : std::map<std::string, std::int64_t>{});
}

QString DiagnosticsView::summaryText(const ReleaseConfiguration& configuration, std::string_view systemName,
                                     const std::map<std::string, std::int64_t>& issueCounts) {
    std::string text = "Sorvik " + configuration.versionDescription() + "\n" + std::string(systemName);
    // Going through the table rather than the map gives the lines the table's order and leaves out
    // counts under a name the table lacks. A count of 3 adds a line ending in ": 3"; a count of 0
    // adds none.
    for (const auto kind : scanIssueKindTable.allCases()) {
        const auto found = issueCounts.find(std::string(rawValue(kind)));
        if (found != issueCounts.end() && found->second > 0)
            text += "\n" + title(kind) + ": " + std::to_string(found->second);
    }
    return QString::fromStdString(text);
}

// The text is built at the click, so it reflects the session of that moment. The banner tells the
// user of the copy, which is otherwise invisible.
void DiagnosticsView::copySummary() {
    auto* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(summaryText());
    banners_.show(localized("Diagnostics summary copied."), "doc.on.clipboard");
}

} // namespace sorvik
