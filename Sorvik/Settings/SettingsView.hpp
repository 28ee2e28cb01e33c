// The settings window: five panes in tabs (general, scanning, knowledge, privacy, and support or
// links), at a fixed size. Every pane edits the same settings store and controllers as the main
// window, so each change shows there at once and is stored when made; there is no apply step.
#pragma once

#include "Sorvik/Services/AppEnvironment.hpp"
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Settings/GeneralSettings.hpp"
#include "Sorvik/Settings/PrivacySettings.hpp"
#include "Sorvik/Settings/ScanningSettings.hpp"
#include "Sorvik/Settings/SupportSettings.hpp"

#include <QTabWidget>
#include <array>
#include <memory>
#include <string>

namespace sorvik {

class SettingsView : public QTabWidget {
    Q_OBJECT

public:
    static constexpr QSize fixedSize{560, 520};

    // The services the panes edit; the knowledge pane is built by its own screens and placed as the
    // third tab.
    SettingsView(SettingsStore& settings, LinkController& links, PermissionsController& permissions,
                 BannerCenter& banners, const AppEnvironment& environment,
                 std::unique_ptr<QWidget> knowledgePane, QWidget* parent = nullptr);

    GeneralSettings& general() { return general_; }
    ScanningSettings& scanning() { return scanning_; }
    QWidget& knowledge() { return *knowledge_; }
    PrivacySettings& privacy() { return privacy_; }
    SupportSettings& support() { return support_; }
    // The system symbol of each tab, in order.
    const std::array<std::string, 5>& tabSymbols() const { return symbols_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshIcons();

    GeneralSettings general_;
    ScanningSettings scanning_;
    std::unique_ptr<QWidget> knowledge_;
    PrivacySettings privacy_;
    SupportSettings support_;
    std::array<std::string, 5> symbols_;
};

} // namespace sorvik
