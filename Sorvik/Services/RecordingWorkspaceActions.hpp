// Workspace actions for tests: nothing reaches the desktop; each action is only remembered, and the
// optional callback tells the test that one happened.
#pragma once

#include "Sorvik/Services/WorkspaceActions.hpp"

#include <functional>

namespace sorvik {

class RecordingWorkspaceActions final : public WorkspaceActions {
public:
    RecordingWorkspaceActions() = default;
    explicit RecordingWorkspaceActions(std::function<void()> onChange);

    // Always accepted.
    bool open(const QUrl& url) override;
    // Keeps the list and makes its first element the last opened URL (none for an empty list).
    void reveal(const QList<QUrl>& files) override;
    void openFolder(const QUrl& folder) override;
    std::optional<QUrl> lastOpenedURL() const override { return lastOpened; }
    // Nothing fails here.
    void reportFailuresTo(QObject*, FailureReport) override {}

    // The list given to the last `reveal`.
    const QList<QUrl>& revealed() const { return revealedFiles; }
    // Called after every recorded action.
    void setOnChange(std::function<void()> callback) { onChange = std::move(callback); }

private:
    void record(std::optional<QUrl> url);

    std::optional<QUrl> lastOpened;
    QList<QUrl> revealedFiles;
    std::function<void()> onChange;
};

} // namespace sorvik
