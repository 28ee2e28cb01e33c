#include "Sorvik/Scan/ScanNotesCard.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <algorithm>
#include <map>

namespace sorvik {

namespace {

std::int64_t countOf(const std::map<std::string, std::int64_t>& counts, ScanIssue::Kind kind) {
    const auto found = counts.find(std::string(rawValue(kind)));
    return found == counts.end() ? 0 : found->second;
}

} // namespace

ScanNotesCard::ScanNotesCard(const ScanController& scan, const PermissionsController& permissions,
                             QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 10, parent), scan_(scan), permissions_(permissions),
      heading_(localized("Scan Notes"), "list.bullet.rectangle", TextStyle::headline),
      empty_({}, TextStyle::body, Theme::secondaryLabel()) {
    setObjectName("diagnosticsIssues");
    setAccessibleName(heading_.text());
    copySummary_.setObjectName("copySummaryButton");
    copySummary_.setText(localized("Copy Summary"));
    empty_.setObjectName("diagnosticsIssuesEmpty");
    empty_.setWordWrap(true);
    header_.setSpacing(8);
    header_.addWidget(&heading_, 0, Qt::AlignVCenter);
    header_.addStretch(1);
    header_.addWidget(&copySummary_, 0, Qt::AlignVCenter);
    rowsColumn_.setContentsMargins(0, 0, 0, 0);
    rowsColumn_.setSpacing(content().spacing());
    content().addLayout(&header_);
    content().addWidget(&empty_);
    content().addLayout(&rowsColumn_);

    for (const auto signal : {&ScanController::sessionChanged, &ScanController::issuesChanged})
        connect(&scan_, signal, this, &ScanNotesCard::refresh);
    connect(&permissions_, &PermissionsController::stateChanged, this, &ScanNotesCard::refresh);
    refresh();
}

std::optional<QString> ScanNotesCard::emptyText() const {
    return empty_.isHidden() ? std::nullopt : std::optional(empty_.text());
}

std::optional<QString> ScanNotesCard::note(ScanIssue::Kind kind, PermissionStatus fullDiskAccess) {
    if (kind != ScanIssue::Kind::privacyProtected || fullDiskAccess != PermissionStatus::granted)
        return std::nullopt;
    return localized("Sorvik can read your protected folders: the system's security policy keeps these "
                     "items closed to every app.");
}

void ScanNotesCard::refresh() {
    const auto& session = scan_.session();
    const std::map<std::string, std::int64_t> none;
    const auto& counts = session ? session->summary.issueCounts : none;
    rows_.clear();
    for (const auto kind : scanIssueKindTable.allCases()) {
        const auto count = countOf(counts, kind);
        if (count <= 0)
            continue;
        std::vector<ScanIssue> samples;
        for (const auto& issue : scan_.issues())
            if (issue.kind == kind)
                samples.push_back(issue);
        auto row = std::make_unique<IssueGroupRow>(kind, count, std::move(samples),
                                                   note(kind, permissions_.state().fullDiskAccess));
        row->setExpanded(expanded_.contains(kind));
        connect(row.get(), &IssueGroupRow::expandedChanged, this, [this, kind](bool expanded) {
            if (expanded)
                expanded_.insert(kind);
            else
                expanded_.erase(kind);
        });
        rowsColumn_.addWidget(row.get());
        rows_.push_back(std::move(row));
    }
    // Counts of zero are stored for some sessions; they make no row, so they count as none.
    const bool anyCounted = !rows_.empty();
    copySummary_.setEnabled(anyCounted);
    empty_.setText(session ? localized("No problems were recorded during the last scan.")
                           : localized("No scan yet."));
    empty_.setVisible(!anyCounted);
}

} // namespace sorvik
