#include "Sorvik/Explorer/ScanStateNote.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <algorithm>

namespace sorvik {

bool ScanStateNote::applies(ScanState state) {
    return state == ScanState::inaccessible || state == ScanState::partial;
}

namespace {

// The failure the scan met at the path, else a plain reason for the state.
QString reasonAt(ScanState state, std::string_view path, const std::vector<ScanIssue>& issues) {
    const auto failure = std::ranges::find_if(
        issues, [&](const ScanIssue& issue) { return !isInformational(issue.kind) && issue.path == path; });
    if (failure != issues.end())
        return QString::fromStdString(title(failure->kind));
    if (state == ScanState::inaccessible)
        return localized("Could not be read");
    return localized("The scan stopped before the end");
}

} // namespace

std::optional<ScanStateNote> ScanStateNote::of(ScanState state, std::string_view path,
                                               const std::vector<ScanIssue>& issues) {
    if (!applies(state))
        return std::nullopt;
    return ScanStateNote{state, QString::fromStdString(sorvik::title(state)), reasonAt(state, path, issues)};
}

ScanStateNote ScanStateNote::holding(ScanState unread, std::string_view path,
                                     const std::vector<ScanIssue>& issues) {
    const auto title = unread == ScanState::inaccessible ? localized("Holds an unreadable folder")
                                                         : localized("Holds a folder not read whole");
    return ScanStateNote{unread, title, reasonAt(unread, path, issues), true};
}

QString ScanStateNote::line() const {
    return localized("%@ — %@", {title.toStdString(), reason.toStdString()});
}

QString ScanStateNote::explanation() const {
    if (below && state == ScanState::inaccessible)
        return localized("Part of its contents is unknown: Sorvik could not read a folder inside it, so it "
                         "may hold more than the size shown.");
    if (below)
        return localized("Part of its contents is unknown: the scan did not list all of a folder inside it, "
                         "so it may hold more than the size shown.");
    if (state == ScanState::inaccessible)
        return localized("Its contents are unknown: Sorvik could not read this folder, so it may hold more "
                         "than the size shown.");
    return localized("Part of its contents is unknown: the scan stopped before it listed all of this "
                     "folder, so it may hold more than the size shown.");
}

QString ScanStateNote::count(std::int64_t counted) const {
    if (state == ScanState::inaccessible && !below)
        return QStringLiteral("—");
    return DisplayFormat::lowerBound(DisplayFormat::count(counted));
}

} // namespace sorvik
