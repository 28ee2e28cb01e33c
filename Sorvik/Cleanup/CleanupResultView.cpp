/*
 * Builds the result screen once and then refills it from the controller's last report. Buttons and
 * rows call the controller and change nothing on screen themselves; its signals lead back to
 * refresh, which sets the header, the undo button, the note and the rows together. Done clears the
 * report, which ends the reason for this screen.
 */
#include "Sorvik/Cleanup/CleanupResultView.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QKeyEvent>
#include <QUrl>
#include <algorithm>

namespace sorvik {

namespace {

constexpr int headerSymbolSize = 40;
constexpr int inset = CleanupRowDelegate::sideInset;

// Flattens the report into one list, section by section: moved, failed, skipped. Sections without
// rows leave no heading. The messages are looked up here, so the rows have to be built again when
// they change.
std::vector<CleanupRow> rowsOf(const CleanupReport& report, const std::map<Uuid, QString>& messages) {
    std::vector<CleanupRow> rows;
    const auto section = [&](const QString& title, const std::vector<CleanupJournalEntry>& entries,
                             const CleanupMark& mark) {
        // The heading is first when no row stands above it: in a report with failures but nothing
        // moved, that is "Failed".
        rows.push_back({CleanupRow::Heading{title, rows.empty()}});
        for (const auto& entry : entries)
            rows.push_back(
                {CleanupRow::Entry{entry, mark, CleanupTexts::entryMessage(entry, messages), false}});
    };
    using Tint = CleanupMark::Tint;
    if (!report.moved.empty())
        section(localized("Moved"), report.moved, {"checkmark.circle", Tint::green});
    if (!report.failed.empty())
        section(localized("Failed"), report.failed, {"xmark.octagon", Tint::red});
    // Planned skips alone are enough for the section; its heading then stands above them with no
    // journal entry between.
    if (!report.skipped.empty() || !report.plannedSkips.empty()) {
        section(localized("Skipped"), report.skipped, {"hand.raised", Tint::orange});
        for (const auto& skip : report.plannedSkips)
            rows.push_back({CleanupRow::PlannedSkip{skip}});
    }
    return rows;
}

} // namespace

// The parts are members declared after the page that becomes their parent, so they are destroyed
// before it and it never deletes them as its children. Keep that order when adding one.
CleanupResultView::CleanupResultView(CleanupController& cleanup, AppActions& actions,
                                     std::shared_ptr<WorkspaceActions> workspace, LinkController& links,
                                     QWidget* parent)
    : QWidget(parent), cleanup_(cleanup), actions_(actions), workspace_(std::move(workspace)), links_(links),
      symbol_("checkmark.circle.fill", headerSymbolSize, Theme::success()),
      subtitle_({}, TextStyle::body, Theme::secondaryLabel()), openTrash_(localized("Open Trash"), "trash"),
      undo_(localized("Undo — Put Items Back"), "arrow.uturn.backward"),
      viewHistory_(localized("View History")), done_(localized("Done")),
      note_(localized("To recover an item later, open the Trash in your file manager, select it and choose "
                      "Restore, or use History in Sorvik."),
            TextStyle::callout, Theme::secondaryLabel()) {
    setObjectName("cleanupResult");
    setAccessibleName(localized("Cleanup result"));
    title_.setObjectName("cleanupResultTitle");
    // Keeps Qt from reading the text as markup.
    title_.setTextFormat(Qt::PlainText);
    title_.setFont(textFont(TextStyle::title2, QFont::DemiBold));
    title_.setWordWrap(true);
    subtitle_.setWordWrap(true);
    headings_.setSpacing(2);
    headings_.addWidget(&title_);
    headings_.addWidget(&subtitle_);
    header_.setSpacing(14);
    header_.addWidget(&symbol_, 0, Qt::AlignVCenter);
    header_.addLayout(&headings_, 1);

    openTrash_.setObjectName("openTrashButton");
    undo_.setObjectName("undoCleanupButton");
    done_.setObjectName("cleanupDoneButton");
    done_.setDefault(true);
    // The buttons differ in type, so the list names their common base; it could not be deduced.
    for (QPushButton* button : std::initializer_list<QPushButton*>{&openTrash_, &undo_, &viewHistory_})
        buttons_.addWidget(button);
    buttons_.addStretch(1);
    buttons_.addWidget(&done_);

    note_.setWordWrap(true);
    // The text keeps its lines; when the window is short, the list scrolls instead.
    note_.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    note_.setContentsMargins(inset, 0, inset, 0);
    header_.setContentsMargins(inset, 0, inset, 0);
    buttons_.setContentsMargins(inset, 0, inset, 0);
    supportRow_.setContentsMargins(inset, 0, inset, 0);
    column_.setContentsMargins(0, inset, 0, inset);
    column_.setSpacing(18);
    column_.addLayout(&header_);
    column_.addLayout(&buttons_);
    // The list reaches the column's edges, so that its scroll bar sits at the edge; its rows keep the
    // inset of their own.
    column_.addWidget(&list_);
    column_.addWidget(&note_);
    column_.addLayout(&supportRow_);
    // Takes the height left over, so the parts stay together at the top.
    column_.addStretch(1);
    page_.setLayout(&column_);
    // The inset is added on both sides because the page's width includes it; the content itself
    // stops at the maximum.
    page_.setMaximumWidth(maximumContentWidth + 2 * inset);
    row_.setContentsMargins(0, 0, 0, 0);
    // The page takes all the width until it reaches its maximum; the stretch of factor 0 after it
    // then takes the rest, which keeps the page at the leading edge.
    row_.addWidget(&page_, 1);
    row_.addStretch(0);
    setLayout(&row_);

    connect(&openTrash_, &QPushButton::clicked, this, [this] {
        workspace_->openFolder(QUrl::fromLocalFile(QString::fromStdString(cleanup_.trashFolder())));
    });
    // Reads the report at the click, not when connecting, so that the undo covers its entries as
    // they stand then.
    connect(&undo_, &QPushButton::clicked, this, [this] {
        if (const auto& report = cleanup_.lastReport())
            cleanup_.undoCleanup(*report);
    });
    // After the click: the section change replaces the screen that holds the button.
    connect(
        &viewHistory_, &QPushButton::clicked, this, [this] { actions_.setSection(AppSection::history); },
        Qt::QueuedConnection);
    connect(&done_, &QPushButton::clicked, this, [this] { cleanup_.setLastReport(std::nullopt); });
    connect(&list_, &CleanupList::activated, this, &CleanupResultView::putBack);
    // Messages can change without the report changing, and the rows show both.
    for (const auto signal :
         {&CleanupController::lastReportChanged, &CleanupController::restoreMessagesChanged})
        connect(&cleanup_, signal, this, &CleanupResultView::refresh);
    // No signal announces the report that was there before this view, so the first fill is made by
    // hand.
    refresh();
}

// Return acts as a click on Done, wherever the focus is, unless the focused part uses the key
// itself.
void CleanupResultView::keyPressEvent(QKeyEvent* event) {
    // Return reaches here from whichever part of the screen has the keyboard and passed it on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done_.click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Safe to call at any number of signals: everything is set from the report anew, apart from the
// support card, which is made once.
void CleanupResultView::refresh() {
    const auto& shown = cleanup_.lastReport();
    // Clearing the report signals this view too; it then leaves its contents as they are.
    if (!shown)
        return;
    const auto& report = *shown;
    const bool unrecorded = report.journalError.has_value();
    // Skipped items do not spoil the header: five moved and two skipped still show the green check
    // mark, one failure or a journal error does not.
    const bool clean = report.failed.empty() && !unrecorded;
    symbol_.setSymbolName(clean ? "checkmark.circle.fill" : "exclamationmark.circle.fill");
    symbol_.setColor(clean ? Theme::success() : Theme::warning());
    if (unrecorded) {
        // Nothing moved because nothing could be recorded; a count of zero would read as success.
        title_.setText(localized("The cleanup did not run"));
        subtitle_.setText(
            localized("The cleanup journal could not be written, so nothing was moved to the Trash: %@",
                      {*report.journalError}));
    } else {
        // The plural format takes a 64-bit number, while the size is unsigned.
        const auto moved = static_cast<std::int64_t>(report.moved.size());
        title_.setText(
            localizedPlural(moved, "%lld item moved to the Trash", "%lld items moved to the Trash", {moved}));
        subtitle_.setText(
            localized("%@ will be freed when you empty the Trash. Nothing was deleted permanently.",
                      {DisplayFormat::bytes(report.movedBytes()).toStdString()}));
    }
    setAccessibleDescription(title_.text());
    // Entries stay under moved after being put back, with another status. Of three moved items
    // with two restored, one can still be undone; once the third is restored the button goes off.
    undo_.setEnabled(std::ranges::any_of(report.moved, [](const CleanupJournalEntry& entry) {
        return entry.status == CleanupEntryStatus::movedToTrash;
    }));
    // Without a recorded run nothing went to the Trash, so there is nothing to recover.
    note_.setVisible(!unrecorded);
    list_.setRows(rowsOf(report, cleanup_.restoreMessages()));
    // Asked after the rows are set, because it counts them. An empty list is hidden rather than
    // shown as a blank frame.
    list_.setVisible(list_.rows().rowCount() > 0);
    // The second condition keeps a later refresh from emplacing again, which would destroy the
    // card on show. Once made it stays, even when every item has been put back.
    if (!report.moved.empty() && !support_) {
        support_.emplace(links_, false);
        support_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        supportRow_.addWidget(&*support_);
    }
}

// Any row's number may come in here. Headings and planned skips hold no journal entry, and an
// entry that can no longer be restored is passed over, so neither reaches the controller.
void CleanupResultView::putBack(int row) {
    if (const auto* entry = std::get_if<CleanupRow::Entry>(&list_.rows().row(row).value);
        entry && entry->entry.canRestore())
        cleanup_.restore(entry->entry);
}

} // namespace sorvik
