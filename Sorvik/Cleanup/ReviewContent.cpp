/*
 * Shows the cleanup plan with the recovery notice, the dry run result and a bar of actions, and
 * reads all of it from the controller. Clicks go to the controller as calls, and changes come back
 * as signals, each tied to the refresh method of the part it concerns. A toggle or removal
 * therefore does not edit the rows itself; the list is rebuilt from the plan. Moving needs three
 * things at once: a plan with items, the confirmation and no run under way.
 */
#include "Sorvik/Cleanup/ReviewContent.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/PathUtilities.hpp"

namespace sorvik {

namespace {

constexpr int inset = CleanupRowDelegate::sideInset;
constexpr int progressWidth = 120;

// A missing plan counts as 0 items, which keeps the actions disabled. Skipped items are not
// counted.
std::int64_t plannedCount(const CleanupController& cleanup) {
    return cleanup.plan() ? static_cast<std::int64_t>(cleanup.plan()->items.size()) : 0;
}

// The confirmations are kept as normalized paths, so this lookup and the toggle in activate have
// to normalize alike; a raw url() could miss its own confirmation.
bool isConfirmedHighRisk(const CleanupController& cleanup, const CleanupRequestItem& request) {
    return cleanup.confirmedHighRiskIDs().contains(PathUtilities::normalize(request.candidate().url()));
}

QString moveTitle(std::int64_t planned) {
    return localizedPlural(planned, "Move %lld Item to Trash", "Move %lld Items to Trash", {planned});
}

} // namespace

// The connections report later changes only, so the last lines fill the parts from what the
// controller holds now. refreshControls is not called there because refreshPlan ends with it when
// there is a plan.
ReviewContent::ReviewContent(CleanupController& cleanup, QWidget* parent)
    : QWidget(parent), cleanup_(cleanup), dryRunButton_(localized("Dry Run"), "eye"),
      moveButton_(moveTitle(0), "trash") {
    setObjectName("reviewContent");
    // The cards keep their height; when the window is short, the list scrolls instead.
    for (QWidget* card : std::initializer_list<QWidget*>{&summary_, &recovery_, &dryRun_})
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    top_.setContentsMargins(inset, inset, inset, 0);
    top_.setSpacing(18);
    top_.addWidget(&summary_);
    top_.addWidget(&recovery_);
    bottom_.setContentsMargins(inset, 0, inset, inset);
    bottom_.addWidget(&dryRun_);
    parts_.setContentsMargins(0, 0, 0, 0);
    parts_.setSpacing(18);
    parts_.addLayout(&top_);
    // Edge to edge, so that its scroll bar sits at the edge; the rows keep the inset.
    parts_.addWidget(&list_);
    parts_.addLayout(&bottom_);
    parts_.addStretch(1);
    pageColumn_.setLayout(&parts_);
    // The insets lie inside the page, so both are added to the limit and the content itself can
    // reach maximumContentWidth.
    pageColumn_.setMaximumWidth(maximumContentWidth + 2 * inset);
    pageRow_.setContentsMargins(0, 0, 0, 0);
    pageRow_.addWidget(&pageColumn_, 1);
    // Takes the width that the limited page leaves over, so the page stays at the leading edge of
    // a wide window.
    pageRow_.addStretch(0);
    page_.setLayout(&pageRow_);

    divider_.setFrameShape(QFrame::HLine);
    divider_.setFrameShadow(QFrame::Plain);
    divider_.setForegroundRole(QPalette::Mid);
    confirmation_.setObjectName("reviewConfirmationCheckbox");
    // setStyle takes no ownership, so the style is kept here and has to live as long as the
    // checkbox uses it.
    confirmation_.setStyle(&confirmationStyle_);
    progress_.setFixedWidth(progressWidth);
    progress_.setTextVisible(false);
    dryRunButton_.setObjectName("dryRunButton");
    moveButton_.setObjectName("moveToTrashButton");
    moveButton_.setDefault(true);
    moveButton_.makeProminent();
    barRow_.setContentsMargins(inset, 12, inset, 12);
    barRow_.setSpacing(14);
    barRow_.addWidget(&confirmation_, 1);
    barRow_.addWidget(&progress_);
    barRow_.addWidget(&dryRunButton_);
    barRow_.addWidget(&moveButton_);
    bar_.setLayout(&barRow_);
    bar_.setObjectName("reviewBar");
    bar_.setAutoFillBackground(true);
    bar_.setBackgroundRole(QPalette::Window);

    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(0);
    column_.addWidget(&page_, 1);
    column_.addWidget(&divider_);
    column_.addWidget(&bar_);
    setLayout(&column_);

    connect(&confirmation_, &QCheckBox::toggled, this, [this](bool on) { cleanup_.setConfirmed(on); });
    connect(&dryRunButton_, &QPushButton::clicked, this, [this] { cleanup_.runDryRun(); });
    connect(&moveButton_, &QPushButton::clicked, this, [this] { cleanup_.execute(); });
    connect(&summary_.clear(), &QPushButton::clicked, this, [this] { cleanup_.clear(); });
    connect(&list_, &CleanupList::activated, this, &ReviewContent::activate);
    connect(&cleanup_, &CleanupController::planChanged, this, &ReviewContent::refreshPlan);
    connect(&cleanup_, &CleanupController::confirmedHighRiskIDsChanged, this, &ReviewContent::refreshToggles);
    for (const auto signal : {&CleanupController::isConfirmedChanged, &CleanupController::isExecutingChanged})
        connect(&cleanup_, signal, this, &ReviewContent::refreshControls);
    connect(&cleanup_, &CleanupController::recoveryChanged, this, &ReviewContent::refreshRecovery);
    connect(&cleanup_, &CleanupController::dryRunReportChanged, this, &ReviewContent::refreshDryRun);
    connect(&cleanup_, &CleanupController::executionProgressChanged, this, &ReviewContent::refreshProgress);
    refreshPlan();
    refreshRecovery();
    refreshDryRun();
    refreshProgress();
}

// A group without items gets no heading: 3 planned and 2 skipped items give 7 rows, the number
// reserved with 2 for the headings, while a plan with neither gives no rows and refreshPlan hides
// the list.
std::vector<CleanupRow> ReviewContent::rowsOf(const CleanupPlan& plan) const {
    std::vector<CleanupRow> rows;
    rows.reserve(plan.items.size() + plan.skipped.size() + 2);
    if (!plan.items.empty()) {
        rows.push_back({CleanupRow::Heading{localized("Will be moved to the Trash"), true}});
        for (const auto& item : plan.items)
            rows.push_back({CleanupRow::Planned{item}});
    }
    if (!plan.skipped.empty()) {
        // The flag is true only for the heading that opens the list, which is this one when
        // nothing is planned.
        rows.push_back({CleanupRow::Heading{localized("Will be skipped"), rows.empty()}});
        for (const auto& item : plan.skipped)
            rows.push_back({CleanupRow::Skipped{item, isConfirmedHighRisk(cleanup_, item.request)}});
    }
    return rows;
}

void ReviewContent::refreshPlan() {
    const auto& plan = cleanup_.plan();
    if (!plan)
        return;
    summary_.setPlan(*plan);
    list_.setRows(rowsOf(*plan));
    list_.setVisible(list_.rows().rowCount() > 0);
    refreshControls();
}

void ReviewContent::refreshToggles() {
    // The plan usually changes with the confirmations and redraws everything; a toggle whose state
    // changed without it is drawn again here.
    const auto& rows = list_.rows().rows();
    // A skipped row carries the confirmation as it stood when the row was built, and a difference
    // from the controller's present set means it is out of date. If refreshPlan has already run
    // for the same change, nothing differs and the list is not built a second time.
    const bool stale = std::ranges::any_of(rows, [this](const CleanupRow& row) {
        const auto* skipped = std::get_if<CleanupRow::Skipped>(&row.value);
        return skipped && skipped->confirmed != isConfirmedHighRisk(cleanup_, skipped->item.request);
    });
    if (stale && cleanup_.plan())
        list_.setRows(rowsOf(*cleanup_.plan()));
}

// Serves the plan, the confirmation and the running state alike, since each of them decides what
// is enabled. With 3 items planned and not confirmed, the dry run is enabled and the move button
// is not; confirming enables it too, and a run under way disables both buttons and the checkbox.
void ReviewContent::refreshControls() {
    const auto planned = plannedCount(cleanup_);
    const bool idle = !cleanup_.isExecuting();
    confirmation_.setText(localizedPlural(planned, "I reviewed this item and want to move it to the Trash.",
                                          "I reviewed these %lld items and want to move them to the Trash.",
                                          {planned}));
    confirmation_.setAccessibleName(confirmation_.text());
    {
        // Without the block, setChecked would emit toggled and send the controller's own value
        // back to it through setConfirmed.
        const QSignalBlocker quiet(confirmation_);
        confirmation_.setChecked(cleanup_.isConfirmed());
    }
    confirmation_.setEnabled(planned > 0 && idle);
    dryRunButton_.setEnabled(planned > 0 && idle);
    moveButton_.setText(moveTitle(planned));
    moveButton_.setAccessibleName(moveButton_.text());
    moveButton_.setEnabled(planned > 0 && cleanup_.isConfirmed() && idle);
}

void ReviewContent::refreshRecovery() {
    const auto& recovery = cleanup_.recovery();
    recovery_.setVisible(recovery.has_value());
    if (recovery)
        recovery_.setReport(*recovery);
}

void ReviewContent::refreshDryRun() {
    const auto& report = cleanup_.dryRunReport();
    dryRun_.setVisible(report.has_value());
    if (report)
        dryRun_.setReport(*report);
}

void ReviewContent::refreshProgress() {
    const auto& progress = cleanup_.executionProgress();
    progress_.setVisible(progress.has_value());
    if (!progress)
        return;
    // QProgressBar shows a busy indicator for a range of 0 to 0, so the maximum is at least 1. The
    // range is set before the value because setValue ignores a value outside the current range: 40
    // of 200 would be dropped while the range still ended at 10.
    progress_.setRange(0, static_cast<int>(std::max<std::size_t>(progress->total, 1)));
    progress_.setValue(static_cast<int>(progress->completed));
}

// The row's kind decides: a planned item is handed to removePath, an item skipped for an
// unconfirmed high risk has its confirmation toggled, and a heading or an item skipped for another
// reason does nothing.
void ReviewContent::activate(int row) {
    const auto& shown = list_.rows().row(row);
    if (const auto* planned = std::get_if<CleanupRow::Planned>(&shown.value)) {
        cleanup_.removePath(planned->item.request.candidate().url());
        return;
    }
    const auto* skipped = std::get_if<CleanupRow::Skipped>(&shown.value);
    if (!skipped || skipped->item.reason.which() != CleanupSkipReason::Case::highRiskNotConfirmed)
        return;
    // A copy is changed and handed back whole, so the controller receives the new confirmations in
    // one call.
    auto confirmed = cleanup_.confirmedHighRiskIDs();
    const auto path = PathUtilities::normalize(skipped->item.request.candidate().url());
    // erase returns how many elements it removed: 1 means the path was confirmed and no longer is,
    // 0 means it was not and is added now.
    if (!confirmed.erase(path))
        confirmed.insert(path);
    cleanup_.setConfirmedHighRiskIDs(std::move(confirmed));
}

} // namespace sorvik
