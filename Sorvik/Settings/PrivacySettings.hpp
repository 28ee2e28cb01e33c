// The settings window's fourth pane: what Sorvik reads, keeps and sends, the switch that lets full
// paths into the diagnostic log, the optional assistants (the remote one shown off and fixed), and
// the one destructive action of the window: deleting Sorvik's own saved scan data, behind a
// confirmation. The deletion runs away from the main thread and its banner tells how it ended.
#pragma once

#include "Sorvik/Components/SettingsForm.hpp"
#include "Sorvik/Components/SettingsNote.hpp"
#include "Sorvik/Components/SettingsSection.hpp"
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Settings/PrivacySummaryView.hpp"
#include "Sorvik/Settings/SavedScanData.hpp"

#include <QCheckBox>
#include <QFuture>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class PrivacySettings : public QWidget {
    Q_OBJECT

public:
    PrivacySettings(SettingsStore& settings, const LinkController& links, BannerCenter& banners,
                    SavedScanData data, QWidget* parent = nullptr);

    PrivacySummaryView& summary() { return summary_; }
    QCheckBox& diagnosticPathLogging() { return diagnosticPathLogging_; }
    QCheckBox& localModel() { return localModel_; }
    QCheckBox& remoteClassification() { return remoteClassification_; }
    QPushButton& deleteSavedData() { return deleteSavedData_; }
    // The confirmation while it is open; none otherwise.
    QMessageBox* confirmation() { return confirmation_.get(); }
    // The confirmation's one action besides cancelling.
    static QString confirmTitle();

    // Deletes the saved scan data away from the main thread, then shows a banner that says how it
    // ended. The future finishes after the banner, also when this pane has gone meanwhile.
    QFuture<void> eraseSavedData();

private:
    void refresh();
    void confirmErase();

    SettingsStore& settings_;
    BannerCenter& banners_;
    SavedScanData data_;
    QVBoxLayout layout_;
    SettingsForm form_;
    SettingsSection summarySection_;
    SettingsSection diagnostics_;
    SettingsSection intelligence_;
    SettingsSection localData_;
    PrivacySummaryView summary_;
    QCheckBox diagnosticPathLogging_;
    SettingsNote diagnosticsNote_;
    QCheckBox localModel_;
    SettingsNote localModelNote_;
    QCheckBox remoteClassification_;
    SettingsNote remoteNote_;
    QPushButton deleteSavedData_;
    SettingsNote deleteNote_;
    std::unique_ptr<QMessageBox> confirmation_;
};

} // namespace sorvik
