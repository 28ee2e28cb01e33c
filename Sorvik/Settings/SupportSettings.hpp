// The settings window's fifth pane: the support card when the build has a support link, the other
// configured links in a fixed order when it has any, the installed version and the way to look for updates.
// Sorvik downloads nothing itself; every link opens in the browser through the link controller, which refuses
// links that fail its policy.
#pragma once

#include "Sorvik/Components/LabeledValue.hpp"
#include "Sorvik/Components/SettingsForm.hpp"
#include "Sorvik/Components/SettingsNote.hpp"
#include "Sorvik/Components/SettingsSection.hpp"
#include "Sorvik/Components/SupportCard.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "SorvikCore/ReleaseConfiguration.hpp"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvik {

class SupportSettings : public QWidget {
    Q_OBJECT

public:
    // The destinations the Links section offers, in its order; support has its card, and the
    // download page is not offered here.
    static constexpr std::array listedDestinations{
        LinkController::Destination::website, LinkController::Destination::releaseNotes,
        LinkController::Destination::privacy, LinkController::Destination::contact};

    SupportSettings(LinkController& links, const ReleaseConfiguration& configuration,
                    QWidget* parent = nullptr);

    static std::string_view symbolName(LinkController::Destination destination);

    // Present only with a support link.
    SupportCard* supportCard() { return supportCard_ ? &*supportCard_ : nullptr; }
    // The link rows shown, in order.
    const std::vector<std::unique_ptr<QPushButton>>& linkRows() const { return linkRows_; }
    LabeledValue& installedVersion() { return installedVersion_; }
    QPushButton& checkForUpdates() { return checkForUpdates_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshIcons();

    LinkController& links_;
    QVBoxLayout layout_;
    SettingsForm form_;
    std::optional<SettingsSection> supportSection_;
    std::optional<SettingsSection> linksSection_;
    SettingsSection updates_;
    std::optional<SupportCard> supportCard_;
    std::vector<std::unique_ptr<QPushButton>> linkRows_;
    std::vector<LinkController::Destination> rowDestinations_;
    LabeledValue installedVersion_;
    QPushButton checkForUpdates_;
    SettingsNote updatesNote_;
};

} // namespace sorvik
