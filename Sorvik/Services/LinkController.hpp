// The six outward links the build was configured with: which exist, their titles, and opening one
// in the browser only after it passes the external-link policy. Also whether the user hid the
// support card for this run (never stored). Main thread only.
#pragma once

#include "Sorvik/Services/WorkspaceActions.hpp"
#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/ReleaseConfiguration.hpp"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace sorvik {

class LinkController : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QUrl> lastOpenedURL READ lastOpenedURL NOTIFY lastOpenedURLChanged)
    Q_PROPERTY(bool supportCardDismissed READ supportCardDismissed WRITE setSupportCardDismissed NOTIFY
                   supportCardDismissedChanged)

public:
    enum class Destination { support, website, privacy, releaseNotes, download, contact };
    // The raw values, which identify a destination.
    static constexpr EnumTable<Destination, 6> destinationTable{
        {"support", "website", "privacy", "releaseNotes", "download", "contact"}};

    LinkController(ReleaseConfiguration configuration, std::shared_ptr<WorkspaceActions> workspace,
                   QObject* parent = nullptr);

    static QString title(Destination destination);

    // Whether the configuration holds a link for the destination.
    bool isAvailable(Destination destination) const { return link(destination).has_value(); }
    // False, changing nothing, when there is no link or the policy refuses it; else the
    // workspace's answer.
    bool open(Destination destination);

    WorkspaceActions& workspace() const { return *workspace_; }

    const std::optional<QUrl>& lastOpenedURL() const { return lastOpenedURL_; }
    // The search and source links that screens open record themselves here as well.
    void setLastOpenedURL(const QUrl& url);

    bool supportCardDismissed() const { return supportCardDismissed_; }
    void setSupportCardDismissed(bool dismissed);

signals:
    void lastOpenedURLChanged();
    void supportCardDismissedChanged();

private:
    const std::optional<std::string>& link(Destination destination) const;

    ReleaseConfiguration configuration_;
    std::shared_ptr<WorkspaceActions> workspace_;
    std::optional<QUrl> lastOpenedURL_;
    bool supportCardDismissed_ = false;
};

} // namespace sorvik
