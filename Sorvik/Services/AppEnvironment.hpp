// The composition root: built once at launch, before the application model, it takes the
// one-instance lock, opens the database (falling back to memory), chooses every live service and
// hands them out. Nothing else creates services; nothing in it is replaced afterwards. Built and
// destroyed on the main thread.
#pragma once

#include "Sorvik/Services/DatabaseRecovery.hpp"
#include "Sorvik/Services/InstanceLock.hpp"
#include "Sorvik/Services/LaunchOptions.hpp"
#include "Sorvik/Services/RunningApplicationsMonitor.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"
#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCleanup/TrashService.hpp"
#include "SorvikCore/CleanupJournalRepository.hpp"
#include "SorvikCore/FeedbackRepository.hpp"
#include "SorvikCore/FileHashCacheRepository.hpp"
#include "SorvikCore/ReleaseConfiguration.hpp"
#include "SorvikCore/ScanScopeKind.hpp"
#include "SorvikCore/ScanSessionRepository.hpp"
#include "SorvikCore/SettingsRepository.hpp"
#include "SorvikKnowledge/KnowledgeLoadReport.hpp"
#include "SorvikKnowledge/KnowledgePackInstaller.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikScanner/FileEnumerator.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikScanner/PermissionManager.hpp"
#include "SorvikUninstall/ApplicationCatalog.hpp"

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sorvik {

class AppEnvironment {
    struct Key {
        explicit Key() = default;
    };

public:
    // Another instance of this user holds the lock; its message says so.
    class AlreadyRunning : public std::runtime_error {
    public:
        AlreadyRunning();
    };

    // The process arguments (after the program's name) and the installed release configuration.
    // Throws AlreadyRunning.
    static std::unique_ptr<const AppEnvironment> make(std::span<const std::string_view> arguments);
    // The live composition in the user's XDG folders. Never fails otherwise: a database that cannot
    // be used gives memory stores and a storage warning. Throws AlreadyRunning.
    static std::unique_ptr<const AppEnvironment> live(LaunchOptions options,
                                                      ReleaseConfiguration configuration);

    // Only `live` builds one.
    explicit AppEnvironment(Key) {}
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;
    // Waits for the work in the background first: it holds these services and may still write to
    // the journal, the Trash or the store, which the lock keeps from a second start until it ends.
    ~AppEnvironment();

    // The built-in knowledge, or the installed pack when it verifies and is newer.
    KnowledgeLoadReport loadKnowledge() const;
    // The default root folder of a scope kind below the home folder; none for volume and custom.
    std::optional<std::string> scopeURL(ScanScopeKind kind) const;
    // A copy of the running applications' identifiers.
    std::set<std::string> runningBundleIdentifiers() const { return runningApplications->identifiers(); }

    // The services are shared with the model and its controllers. The lock is the first field, so
    // it is released only after everything else is gone.

    // None when the lock could not be taken for a system error: nothing then guards against a
    // second instance, so the database stays closed and this run keeps its data in memory, settling
    // and marking nothing another instance may own.
    std::optional<InstanceLock> instanceLock;
    LaunchOptions options;
    ReleaseConfiguration configuration;
    std::string homeDirectory;
    std::shared_ptr<const ClassificationEngine> classifier;
    std::shared_ptr<ScanSessionRepository> scanRepository;
    std::shared_ptr<CleanupJournalRepository> journalRepository;
    std::shared_ptr<FileHashCacheRepository> hashCache;
    std::shared_ptr<SettingsRepository> settingsRepository;
    std::shared_ptr<PermissionManager> permissionManager;
    std::shared_ptr<RunningApplicationsMonitor> runningApplications;
    std::shared_ptr<ApplicationInventory> inventory;
    std::shared_ptr<ApplicationCatalog> applicationCatalog;
    std::shared_ptr<TrashService> trash;
    std::shared_ptr<const MetadataCollector> metadata;
    std::shared_ptr<FileEnumerator> enumerator;
    std::shared_ptr<WorkspaceActions> workspace;
    // None after the fallback to memory.
    std::shared_ptr<SQLiteStore> sqliteStore;
    // Why the database is in memory; none otherwise.
    std::optional<std::string> storageWarning;
    // What became of a damaged database, found at launch or met by a read later: never none.
    std::shared_ptr<DatabaseRecovery> databaseRecovery;
    KnowledgeTrustPolicy knowledgeTrust;
    // Only when the trust policy holds a key.
    std::shared_ptr<const KnowledgePackInstaller> knowledgeInstaller;
    std::shared_ptr<FeedbackRepository> feedbackRepository;
};

} // namespace sorvik
