/*
 * Chooses the words for a node the scan did not read whole. of() serves the node itself and
 * holding() a node above the unread one; both have reasonAt() look through the issues for the
 * failure to name, and store its text with the flags below and entries. explanation() and count()
 * then work from the state and those flags alone, without going back to the issues.
 */
#include "Sorvik/Explorer/ScanStateNote.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <algorithm>

namespace sorvik {

bool ScanStateNote::applies(ScanState state) {
    return state == ScanState::inaccessible || state == ScanState::partial;
}

namespace {

bool isFailure(const ScanIssue& issue) {
    return !isInformational(issue.kind);
}

// Whether the issue's path names an entry right inside the folder at `folder`.
bool liesDirectlyIn(std::string_view path, std::string_view folder) {
    // "/Users/a" splits at 6 into "/Users", its folder. The folder is compared as text, so apart
    // from the root it must come without a trailing slash.
    const auto slash = path.rfind('/');
    // Leaves out a path with no slash or with nothing after the last one. Without this the root
    // "/" would count as an entry of itself.
    if (slash == std::string_view::npos || slash + 1 == path.size())
        return false;
    // At least one character is kept so that an entry of the root, such as "/tmp" with its slash
    // at 0, yields "/" and not an empty folder.
    return path.substr(0, std::max<std::size_t>(slash, 1)) == folder;
}

struct Reason {
    QString text;
    bool entries = false; // the failure was met at entries of the folder, which it holds
};

// The failure the scan met at the path, else, for a folder read in part, at one of its own entries,
// which could not be examined, else a plain reason for the state.
Reason reasonAt(ScanState state, std::string_view path, const std::vector<ScanIssue>& issues) {
    // The first matching issue in the list's order wins, here and in the search below.
    // Informational issues are passed over, so they never become the reason.
    const auto failure = std::ranges::find_if(
        issues, [&](const ScanIssue& issue) { return isFailure(issue) && issue.path == path; });
    if (failure != issues.end())
        return {QString::fromStdString(title(failure->kind))};
    // A folder that was not opened has no entries to blame, so the search among entries is left to
    // the partial state.
    if (state == ScanState::inaccessible)
        return {localized("Could not be read")};
    const auto entry = std::ranges::find_if(
        issues, [&](const ScanIssue& issue) { return isFailure(issue) && liesDirectlyIn(issue.path, path); });
    // The true marks the reason as that of an entry, which later selects the wording about items
    // that could not be examined.
    if (entry != issues.end())
        return {QString::fromStdString(title(entry->kind)), true};
    return {localized("The scan stopped before the end")};
}

} // namespace

std::optional<ScanStateNote> ScanStateNote::of(ScanState state, std::string_view path,
                                               const std::vector<ScanIssue>& issues) {
    if (!applies(state))
        return std::nullopt;
    const auto reason = reasonAt(state, path, issues);
    // The qualified name is needed: inside the struct a plain title means the member, which hides
    // the function.
    return ScanStateNote{state, QString::fromStdString(sorvik::title(state)), reason.text, false,
                         reason.entries};
}

ScanStateNote ScanStateNote::holding(ScanState unread, std::string_view path,
                                     const std::vector<ScanIssue>& issues) {
    const auto title = unread == ScanState::inaccessible ? localized("Holds an unreadable folder")
                                                         : localized("Holds a folder not read whole");
    // Here the path is the unread folder's, not that of the node the note is about. The same goes
    // for the state stored in the note, which is why below must be set with it.
    const auto reason = reasonAt(unread, path, issues);
    return ScanStateNote{unread, title, reason.text, true, reason.entries};
}

QString ScanStateNote::line() const {
    return localized("%@ — %@", {title.toStdString(), reason.toStdString()});
}

QString ScanStateNote::explanation() const {
    // The order matters: each test relies on those before it. The three cases for a folder below
    // come first, so past them the note is about the node itself, and within each group the plain
    // sentence for an early stop is what remains.
    if (below && state == ScanState::inaccessible)
        return localized("Part of its contents is unknown: Sorvik could not read a folder inside it, so it "
                         "may hold more than the size shown.");
    if (below && entries)
        return localized("Part of its contents is unknown: Sorvik could not examine some items of a folder "
                         "inside it, so it may hold more than the size shown.");
    if (below)
        return localized("Part of its contents is unknown: the scan did not list all of a folder inside it, "
                         "so it may hold more than the size shown.");
    if (state == ScanState::inaccessible)
        return localized("Its contents are unknown: Sorvik could not read this folder, so it may hold more "
                         "than the size shown.");
    if (entries)
        return localized("Part of its contents is unknown: Sorvik could not examine some items in this "
                         "folder, so it may hold more than the size shown.");
    return localized("Part of its contents is unknown: the scan stopped before it listed all of this "
                     "folder, so it may hold more than the size shown.");
}

QString ScanStateNote::count(std::int64_t counted) const {
    // Only the unread node itself gets the dash. A node that merely holds one was read, so what
    // was counted there still stands as a lower bound: 12 items are shown as at least 12.
    if (state == ScanState::inaccessible && !below)
        return QStringLiteral("—");
    return DisplayFormat::lowerBound(DisplayFormat::count(counted));
}

} // namespace sorvik
