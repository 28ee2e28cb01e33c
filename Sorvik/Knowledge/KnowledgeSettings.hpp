// The Knowledge tab of the settings window: the knowledge switch, the pack in use and where it came
// from with its sources, installing a signed update or going back to the built-in knowledge, and the
// feedback kept on this computer: preparing it for sharing, exporting it anonymously, deleting it.
// Holds no knowledge of its own: it shows the knowledge controller and the settings, and re-applies
// the knowledge refiner after every change of either. Shows no banner; outcomes of install, revert
// and export appear beneath the update buttons. Main thread only.
#pragma once

#include "Sorvik/Components/DisclosureHeader.hpp"
#include "Sorvik/Components/SettingsForm.hpp"
#include "Sorvik/Components/SettingsNote.hpp"
#include "Sorvik/Components/SettingsSection.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/KnowledgeController.hpp"
#include "Sorvik/Knowledge/KnowledgeSourcesSheet.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class KnowledgeSettings final : public SettingsForm {
    Q_OBJECT

public:
    KnowledgeSettings(KnowledgeController& knowledge, SettingsStore& settings, LinkController& links,
                      AppActions& actions, QWidget* parent = nullptr);

    QCheckBox& enabledToggle() { return enabled_; }
    ThemedLabel& summaryLine() { return summary_; }
    QPushButton& sourcesButton() { return showSources_; }
    DisclosureHeader& detailsHeader() { return detailsHeader_; }
    bool showInventory() const { return detailsHeader_.isExpanded(); }
    // The label and value of each details row shown, in order.
    QList<std::pair<QString, QString>> details() const;
    // Present only when the build can install packs.
    QPushButton* installButton() { return install_.get(); }
    QPushButton* builtInButton() { return builtIn_.get(); }
    ThemedLabel* noInstallerText() { return noInstaller_.get(); }
    // Present while the controller holds a message.
    SymbolLabel* message() { return message_.get(); }
    ThemedLabel& storedCount() { return storedCount_; }
    QCheckBox& sharingToggle() { return sharing_; }
    QPushButton& exportButton() { return export_; }
    QPushButton& deleteButton() { return delete_; }
    // Shown while the user looks at the pack's sources.
    KnowledgeSourcesSheet* sourcesSheet() { return sheet_.get(); }

    void showSources();
    void installUpdate();
    void useBuiltInKnowledge();
    void exportFeedback();
    // Deletes every verdict, then hands the other screens a refiner that knows it.
    QFuture<void> deleteAllFeedback();

private:
    void addDetailRow(const QString& label);
    void buildUpdates();
    void refreshKnowledge();
    void refreshMessage();
    void refreshFeedback();
    void refreshSwitches();

    KnowledgeController& knowledge_;
    SettingsStore& settings_;
    LinkController& links_;
    AppActions& actions_;

    SettingsSection switchSection_;
    SettingsSection active_;
    SettingsSection updates_;
    SettingsSection feedback_;
    QCheckBox enabled_;
    SettingsNote enabledNote_;
    ThemedLabel summary_;
    QPushButton showSources_;
    DisclosureHeader detailsHeader_;
    QWidget detailsContent_;
    QGridLayout detailsGrid_;
    std::vector<std::unique_ptr<ThemedLabel>> detailLabels_;
    std::vector<std::unique_ptr<ThemedLabel>> detailValues_;
    QHBoxLayout updateButtons_;
    std::unique_ptr<QPushButton> install_;
    std::unique_ptr<QPushButton> builtIn_;
    std::unique_ptr<ThemedLabel> noInstaller_;
    SettingsNote updatesNote_;
    QVBoxLayout messageSlot_;
    std::unique_ptr<SymbolLabel> message_;
    QHBoxLayout storedRow_;
    ThemedLabel storedTitle_;
    ThemedLabel storedCount_;
    QCheckBox sharing_;
    SettingsNote sharingNote_;
    QHBoxLayout feedbackButtons_;
    QPushButton export_;
    QPushButton delete_;
    std::unique_ptr<KnowledgeSourcesSheet> sheet_;
};

} // namespace sorvik
