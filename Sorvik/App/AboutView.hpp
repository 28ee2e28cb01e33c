// The content of the About window: the product, its version, a warning while the build still
// carries placeholder links, the privacy summary, the configured links and the support card, or a
// line saying that the build carries no links at all.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SupportCard.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Settings/PrivacySummaryView.hpp"
#include "SorvikCore/ReleaseConfiguration.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sorvik {

class AboutView : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 540;
    // The links offered here, in this order; support has its card, the download page is not offered.
    static constexpr std::array offeredDestinations{
        LinkController::Destination::website, LinkController::Destination::privacy,
        LinkController::Destination::releaseNotes, LinkController::Destination::contact};

    AboutView(const ReleaseConfiguration& configuration, LinkController& links, QWidget* parent = nullptr);

    // The placeholder warning; its English text is also its key.
    static QString placeholderWarning();
    // Said when the build was configured without any link, so that no menu offers one.
    static QString noLinksNote();

protected:
    void changeEvent(QEvent* event) override;

private:
    void addLinkButtons();
    bool hasAnyLink() const;
    void refreshIcons();

    LinkController& links_;
    QVBoxLayout column_;
    QHBoxLayout linkRow_;
    QLabel icon_;
    ThemedLabel name_;
    ThemedLabel version_;
    std::optional<SymbolLabel> warning_;
    ThemedLabel tagline_;
    ThemedLabel freeLine_;
    Card privacyCard_;
    PrivacySummaryView privacy_;
    std::vector<std::pair<LinkController::Destination, std::unique_ptr<QPushButton>>> linkButtons_;
    std::optional<ThemedLabel> noLinks_;
    SupportCard support_;
};

} // namespace sorvik
