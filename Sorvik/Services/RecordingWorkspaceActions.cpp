/*
 * Remembers desktop actions instead of performing them: each one ends in record(), which stores
 * the URL and then runs the callback if there is one.
 */
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"

namespace sorvik {

RecordingWorkspaceActions::RecordingWorkspaceActions(std::function<void()> onChange)
    : onChange(std::move(onChange)) {}

bool RecordingWorkspaceActions::open(const QUrl& url) {
    record(url);
    return true;
}

void RecordingWorkspaceActions::reveal(const QList<QUrl>& files) {
    // Stored before record() runs the callback, so a callback that reads revealed() gets the new
    // list.
    revealedFiles = files;
    record(files.isEmpty() ? std::nullopt : std::optional(files.first()));
}

void RecordingWorkspaceActions::openFolder(const QUrl& folder) {
    record(folder);
}

void RecordingWorkspaceActions::record(std::optional<QUrl> url) {
    lastOpened = std::move(url);
    if (onChange)
        onChange();
}

} // namespace sorvik
