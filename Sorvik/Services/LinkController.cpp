/*
 * Opens the external links named in the release configuration. A destination selects one optional
 * text, which must be present and pass the link policy before its URL is recorded and handed to
 * the workspace. The setters emit their signals only on a real change.
 */
#include "Sorvik/Services/LinkController.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ExternalLinkPolicy.hpp"
#include "SorvikCore/SupportCopy.hpp"

#include <array>

namespace sorvik {

LinkController::LinkController(ReleaseConfiguration configuration,
                               std::shared_ptr<WorkspaceActions> workspace, QObject* parent)
    : QObject(parent), configuration_(std::move(configuration)), workspace_(std::move(workspace)) {}

QString LinkController::title(Destination destination) {
    switch (destination) {
    case Destination::support:
        return QString::fromStdString(SupportCopy::title());
    case Destination::website:
        return localized("Website");
    case Destination::privacy:
        return localized("Privacy Policy");
    case Destination::releaseNotes:
        return localized("Release Notes");
    case Destination::download:
        return localized("Download Page");
    case Destination::contact:
        return localized("Contact & Help");
    }
    return {};
}

bool LinkController::open(Destination destination) {
    const auto& text = link(destination);
    // A refused link leaves the last opened URL untouched and never reaches the workspace.
    if (!text || !ExternalLinkPolicy::isAllowed(*text))
        return false;
    const auto url = QUrl(QString::fromStdString(*text));
    // Recorded before the workspace answers, so it changes even when opening then fails.
    setLastOpenedURL(url);
    return workspace_->open(url);
}

void LinkController::setLastOpenedURL(const QUrl& url) {
    // Opening the same link twice signals once, though the workspace is asked both times.
    if (lastOpenedURL_ == url)
        return;
    lastOpenedURL_ = url;
    emit lastOpenedURLChanged();
}

void LinkController::setSupportCardDismissed(bool dismissed) {
    if (supportCardDismissed_ == dismissed)
        return;
    supportCardDismissed_ = dismissed;
    emit supportCardDismissedChanged();
}

const std::optional<std::string>& LinkController::link(Destination destination) const {
    // In the order of the destinations.
    static constexpr std::array<std::optional<std::string> ReleaseConfiguration::*, 6> links{
        &ReleaseConfiguration::supportURL,  &ReleaseConfiguration::websiteURL,
        &ReleaseConfiguration::privacyURL,  &ReleaseConfiguration::releaseNotesURL,
        &ReleaseConfiguration::downloadURL, &ReleaseConfiguration::contactURL};
    // The destination's value is the index, so value 2 reads `privacyURL`. Reordering or adding
    // destinations means changing the table too. The reference points into `configuration_` and
    // lives no longer than this controller.
    return configuration_.*links[static_cast<std::size_t>(destination)];
}

} // namespace sorvik
