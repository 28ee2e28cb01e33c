/*
 * Shows the stored privacy settings as check boxes and runs the deletion of saved scan data. A
 * toggled box writes to SettingsStore, whose settingsChanged signal leads back to refresh, so the
 * boxes follow the store whoever changed it. The delete button opens a confirmation, and only its
 * destructive button starts eraseSavedData. That work runs on a copy of the data handle and
 * reports through BannerCenter, so neither part needs this pane to live on.
 */
#include "Sorvik/Settings/PrivacySettings.hpp"

#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikPersistence/SQLiteError.hpp"

#include <QSignalBlocker>
#include <optional>
#include <string>

namespace sorvik {

// The sections hold references to member widgets, so rows are added here and not created. The
// final refresh gives the boxes their stored values before the pane is shown.
PrivacySettings::PrivacySettings(SettingsStore& settings, const LinkController& links, BannerCenter& banners,
                                 SavedScanData data, QWidget* parent)
    : QWidget(parent), settings_(settings), banners_(banners), data_(std::move(data)),
      summarySection_(localized("Privacy summary")), diagnostics_(localized("Diagnostics")),
      intelligence_(localized("Optional intelligence")), localData_(localized("Local data")), summary_(links),
      diagnosticPathLogging_(localized("Include full file paths in diagnostic logs")),
      diagnosticsNote_(localized("Off by default. Logs stay on this computer in the system log; paths "
                                 "are shortened unless this is enabled.")),
      localModel_(localized("On-device model assistance")),
      localModelNote_(
          localized("Placeholder for a future on-device model that helps name ambiguous items. No "
                    "model is included in this version, and built-in rules always decide safety.")),
      remoteClassification_(localized("Remote classification (not available)")),
      remoteNote_(localized("Remote processing is not implemented and is off. If it is ever added, it will "
                            "require explicit consent, show exactly what would be sent (never file contents) "
                            "and never make deletion decisions.")),
      deleteSavedData_(localized("Delete Scan History and Cached Data…")),
      deleteNote_(localized("Removes saved scan results, the cleanup journal and cached file fingerprints "
                            "from this computer. Your files are not affected.")) {
    setObjectName("privacySettings");
    summarySection_.addRow(summary_);
    diagnostics_.addRow(diagnosticPathLogging_);
    diagnostics_.addRow(diagnosticsNote_);
    // Bound to no setting: there is nothing remote to switch on.
    remoteClassification_.setChecked(false);
    remoteClassification_.setEnabled(false);
    // The explicit list type is needed because the rows are of different widget classes and a
    // plain braced list could not settle on one pointer type.
    for (auto* row : std::initializer_list<QWidget*>{&localModel_, &localModelNote_, &remoteClassification_,
                                                     &remoteNote_})
        intelligence_.addRow(*row);
    deleteSavedData_.setObjectName("deleteSavedDataButton");
    localData_.addRow(deleteSavedData_);
    localData_.rows().setAlignment(&deleteSavedData_, Qt::AlignLeading);
    localData_.addRow(deleteNote_);
    for (auto* section : {&summarySection_, &diagnostics_, &intelligence_, &localData_})
        form_.addSection(*section);
    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.addWidget(&form_);
    setLayout(&layout_);

    // The current settings are copied, one field is changed and the whole is written back, so the
    // other fields keep the values they have at that moment.
    connect(&diagnosticPathLogging_, &QCheckBox::toggled, this, [this](bool on) {
        auto changed = settings_.settings();
        changed.diagnosticPathLogging = on;
        settings_.setSettings(changed);
    });
    connect(&localModel_, &QCheckBox::toggled, this, [this](bool on) {
        auto changed = settings_.settings();
        changed.intelligence.localModelEnabled = on;
        settings_.setSettings(changed);
    });
    connect(&deleteSavedData_, &QPushButton::clicked, this, &PrivacySettings::confirmErase);
    connect(&settings_, &SettingsStore::settingsChanged, this, &PrivacySettings::refresh);
    refresh();
}

QString PrivacySettings::confirmTitle() {
    return localized("Delete Saved Data");
}

// Signals are blocked while the boxes are set, because toggled would otherwise write the value
// straight back to the store and raise another change. The blockers last until the method returns.
void PrivacySettings::refresh() {
    const auto& current = settings_.settings();
    const QSignalBlocker logging(diagnosticPathLogging_);
    diagnosticPathLogging_.setChecked(current.diagnosticPathLogging);
    const QSignalBlocker model(localModel_);
    localModel_.setChecked(current.intelligence.localModelEnabled);
}

// open() returns at once, so the answer arrives through buttonClicked and not as a return value.
// The member owns the box while it waits for that answer.
void PrivacySettings::confirmErase() {
    confirmation_ = std::make_unique<QMessageBox>(this);
    confirmation_->setObjectName("eraseConfirmation");
    confirmation_->setIcon(QMessageBox::Warning);
    confirmation_->setWindowTitle(localized("Delete all saved scan data?"));
    confirmation_->setText(localized("Delete all saved scan data?"));
    confirmation_->setInformativeText(
        localized("This removes Sorvik's own records. It does not delete or move any of your files."));
    auto* erase = confirmation_->addButton(confirmTitle(), QMessageBox::DestructiveRole);
    confirmation_->addButton(QMessageBox::Cancel);
    // Cancel is the default, so pressing Return at once deletes nothing.
    confirmation_->setDefaultButton(QMessageBox::Cancel);
    connect(confirmation_.get(), &QMessageBox::buttonClicked, this, [this, erase](QAbstractButton* clicked) {
        // The box is the sender: it goes once control is back in the event loop.
        confirmation_.release()->deleteLater();
        // The erase pointer is still valid here, because the box and its buttons are deleted only
        // later, from the event loop.
        if (clicked == erase)
            eraseSavedData();
    });
    confirmation_->open();
}

// The first lambda works on a copy of the data handle, away from the main thread. It returns no
// value on success and the error's message on failure, so an SQLiteError becomes plain text before
// it crosses threads. The second captures the banner centre by reference and not this pane.
QFuture<void> PrivacySettings::eraseSavedData() {
    // The banner centre outlives the settings window, so closing the window loses no outcome.
    return runInBackground(
        &banners_,
        [data = data_]() -> std::optional<std::string> {
            try {
                data.erase();
                return std::nullopt;
            } catch (const SQLiteError& error) {
                return error.message();
            }
        },
        [&banners = banners_](const std::optional<std::string>& failure) {
            if (failure)
                banners.show(localized("Saved scan data could not be deleted: %@", {*failure}),
                             "exclamationmark.triangle");
            else
                banners.show(localized("Saved scan data deleted."), "checkmark.circle");
        });
}

} // namespace sorvik
