// The diagnostics screen: what Sorvik may read, whether scan results could be stored, whether an
// earlier scan or cleanup was interrupted, which knowledge explains the results and what the last scan left
// unmeasured, with a plain-text summary to copy into a support request. Reads its controllers live;
// changes nothing but the clipboard.
#pragma once

#include "Sorvik/Components/AccessCard.hpp"
#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/KnowledgeController.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Scan/KnowledgeCard.hpp"
#include "Sorvik/Scan/KnowledgeDiagnostics.hpp"
#include "Sorvik/Scan/ScanNotesCard.hpp"
#include "Sorvik/Services/AppEnvironment.hpp"
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/PermissionsController.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "SorvikCore/ReleaseConfiguration.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class DiagnosticsView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 980;

    DiagnosticsView(ScanController& scan, KnowledgeController& knowledge, CleanupController& cleanup,
                    PermissionsController& permissions, SettingsStore& settings,
                    const AppEnvironment& environment, BannerCenter& banners, QWidget* parent = nullptr);

    // The knowledge card shows its pack lines once it has a status; it follows the knowledge
    // controller.
    void setKnowledge(std::optional<KnowledgeDiagnostics> status) { knowledge_.setStatus(std::move(status)); }

    AccessCard& access() { return access_; }
    // Shown only while results could not be stored.
    Card& storage() { return storage_; }
    QString storageText() const { return storageLine_.text(); }
    // Shown only while the cleanup history could not be read.
    Card& history() { return history_; }
    QString historyText() const { return historyLine_.text(); }
    // Shown only after unfinished scans were found at launch.
    Card& interruption() { return interruption_; }
    // Shown only after recovery settled unfinished cleanups or put-backs; says which.
    Card& cleanupRecovery() { return cleanupRecovery_; }
    QString cleanupRecoveryText() const { return cleanupRecoveryLine_.text(); }
    KnowledgeCard& knowledge() { return knowledge_; }
    ScanNotesCard& scanNotes() { return scanNotes_; }

    // "Results could not be saved: …" with the database's fallback reason, else the scan's last
    // failure to store, after what became of a damaged database; none with none.
    static std::optional<QString> storageText(const std::optional<std::string>& fallback,
                                              const std::optional<QString>& warning,
                                              const std::optional<std::string>& recovery = std::nullopt);

    // Puts the summary on the clipboard and says so in a banner.
    void copySummary();
    QString summaryText() const;
    // "Sorvik" and the version line, the system's name, then "title: count" for each kind counted,
    // in the kinds' order; no paths. Lines joined by line feeds, none at the end.
    static QString summaryText(const ReleaseConfiguration& configuration, std::string_view systemName,
                               const std::map<std::string, std::int64_t>& issueCounts);

protected:
    // The access card reflects a change made in the system meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    void refreshNotices();
    void followKnowledge();

    ScanController& scanController_;
    KnowledgeController& knowledgeController_;
    CleanupController& cleanupController_;
    PermissionsController& permissions_;
    const AppEnvironment& environment_;
    BannerCenter& banners_;
    QWidget page_;
    QHBoxLayout row_;
    QWidget content_;
    QVBoxLayout column_;
    AccessCard access_;
    Card storage_;
    SymbolLabel storageLine_;
    Card history_;
    SymbolLabel historyLine_;
    Card interruption_;
    SymbolLabel interruptionLine_;
    Card cleanupRecovery_;
    SymbolLabel cleanupRecoveryLine_;
    KnowledgeCard knowledge_;
    ScanNotesCard scanNotes_;
};

} // namespace sorvik
