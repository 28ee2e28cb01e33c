#include "Sorvik/Explorer/ScanStateNote.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <algorithm>

namespace sorvik {

bool ScanStateNote::applies(ScanState state) {
    return state == ScanState::inaccessible || state == ScanState::partial;
}

std::optional<ScanStateNote> ScanStateNote::of(ScanState state, std::string_view path,
                                               const std::vector<ScanIssue>& issues) {
    if (!applies(state))
        return std::nullopt;
    const auto failure = std::ranges::find_if(
        issues, [&](const ScanIssue& issue) { return !isInformational(issue.kind) && issue.path == path; });
    QString reason;
    if (failure != issues.end())
        reason = QString::fromStdString(sorvik::title(failure->kind));
    else if (state == ScanState::inaccessible)
        reason = localized("Could not be read");
    else
        reason = localized("The scan stopped before the end");
    return ScanStateNote{state, QString::fromStdString(sorvik::title(state)), reason};
}

QString ScanStateNote::line() const {
    return localized("%@ — %@", {title.toStdString(), reason.toStdString()});
}

QString ScanStateNote::explanation() const {
    if (state == ScanState::inaccessible)
        return localized("Its contents are unknown: Sorvik could not read this folder, so it may hold more "
                         "than the size shown.");
    return localized("Part of its contents is unknown: the scan stopped before it listed all of this "
                     "folder, so it may hold more than the size shown.");
}

QString ScanStateNote::lowerBound(const QString& amount) {
    return localized("At least %@", {amount.toStdString()});
}

QString ScanStateNote::count(std::int64_t counted) const {
    if (state == ScanState::inaccessible)
        return QStringLiteral("—");
    return lowerBound(DisplayFormat::count(counted));
}

} // namespace sorvik
