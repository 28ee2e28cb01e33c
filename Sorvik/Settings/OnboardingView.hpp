// The first-run screen, shown in the main window in place of the sidebar and detail until
// onboarding is completed: what to look at first (the home folder, recommended, or the whole
// startup disk with its usage), inside the sandbox what Sorvik may read, the first scan, other places or skipping, and
// three privacy promises. Every way out marks onboarding completed before it starts anything, so
// the main window changes at once even when the scan then waits for a folder grant.
#pragma once

#include "Sorvik/Components/AccessCard.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Settings/PrivacyPromise.hpp"
#include "Sorvik/Settings/ScopeChoiceCard.hpp"
#include "SorvikScanner/MetadataCollector.hpp"

#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <string>

namespace sorvik {

class OnboardingView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 780;

    // `metadata` reads the startup disk's figures; `homeFolder` decides which other places exist.
    OnboardingView(SettingsStore& settings, PermissionsController& permissions, AppActions& actions,
                   std::shared_ptr<const MetadataCollector> metadata, const std::string& homeFolder,
                   QWidget* parent = nullptr);

    ScopeChoiceCard& homeCard() { return homeCard_; }
    ScopeChoiceCard& startupDiskCard() { return startupDiskCard_; }
    AccessCard& accessCard() { return access_; }
    QPushButton& startScanButton() { return startScan_; }
    QMenu& otherLocations() { return otherMenu_; }
    QPushButton& otherLocationsButton() { return other_; }
    QPushButton& skipButton() { return skip_; }
    const std::optional<VolumeInfo>& startupDisk() const { return startupDisk_; }

    // Reads the startup disk's figures away from the main thread; the card shows its usage once
    // they arrive. The future finishes after that, or when this screen has gone meanwhile.
    QFuture<void> loadStartupDisk();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildOtherLocations(const std::string& homeFolder);
    void select(ScanScopeKind kind);
    void refreshChoice();
    void refreshLook();
    void completeOnboarding();
    void startFirstScan(ScanScopeKind kind);
    void chooseOtherLocation();
    void skip();

    SettingsStore& settings_;
    AppActions& actions_;
    std::shared_ptr<const MetadataCollector> metadata_;
    std::optional<VolumeInfo> startupDisk_;
    QWidget page_;
    QHBoxLayout centring_;
    QWidget column_;
    QVBoxLayout sections_;
    QVBoxLayout header_;
    QLabel icon_;
    QLabel title_;
    ThemedLabel subtitle_;
    QVBoxLayout scope_;
    ThemedLabel question_;
    QHBoxLayout cards_;
    ScopeChoiceCard homeCard_;
    ScopeChoiceCard startupDiskCard_;
    AccessCard access_;
    QVBoxLayout actionsColumn_;
    QPushButton startScan_;
    QHBoxLayout secondary_;
    // A button with a menu: the style leaves room for its arrow, as a tool button does not.
    QPushButton other_;
    QMenu otherMenu_;
    QPushButton skip_;
    QHBoxLayout promises_;
    PrivacyPromise staysHere_;
    PrivacyPromise namesOnly_;
    PrivacyPromise nothingRemoved_;
    QShortcut returnKey_;
    QShortcut enterKey_;
};

} // namespace sorvik
