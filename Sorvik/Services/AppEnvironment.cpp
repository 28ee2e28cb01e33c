/*
 * Composes the services in one pass: it takes the instance lock, opens the database under it, then
 * builds the rest in the order in which they need one another. A failed lock or database does not
 * stop the launch but leaves a warning and in-memory repositories; only a lock held by another
 * instance ends it with AlreadyRunning. The result is filled through a mutable reference and
 * handed out as a pointer to const. Its destructor waits for background work before the services
 * go.
 */
#include "Sorvik/Services/AppEnvironment.hpp"

#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/SystemWorkspaceActions.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCleanup/FileManagerTrashService.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikPersistence/JSONFileFeedbackRepository.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/UserDefaults.hpp"
#include "SorvikPersistence/UserDefaultsBookmarkStore.hpp"
#include "SorvikPersistence/UserDefaultsSettingsRepository.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/DesktopEntryFolders.hpp"
#include "SorvikScanner/InstalledApplicationsInventory.hpp"
#include "SorvikScanner/RunningApplications.hpp"
#include "SorvikUninstall/FolderApplicationCatalog.hpp"

#include <cstdlib>
#include <system_error>

namespace sorvik {

namespace {

// Exactly one of the two is set, and openStore relies on this when it dereferences the failure
// after finding no lock.
struct TakenLock {
    std::optional<InstanceLock> lock;
    // Why there is none.
    std::optional<std::string> failure;
};

// Held before anything reads or repairs stored state, so start-up recovery never touches the
// sessions and cleanup runs of an instance that is still live.
TakenLock takeInstanceLock() {
    // An empty result means that another instance holds the lock, while a system_error means that
    // the lock could not be tried. AlreadyRunning is a plain runtime_error, so the handler below
    // does not catch it and it reaches the caller.
    try {
        auto lock = InstanceLock::acquire(InstanceLock::defaultPath());
        if (!lock)
            throw AppEnvironment::AlreadyRunning();
        return {std::move(lock), std::nullopt};
    } catch (const std::system_error& error) {
        SorvikLog::app.error("Instance lock unavailable: " + SorvikLog::loggableError(error));
        return {std::nullopt, error.what()};
    }
}

// Holds either a store or a warning, never both; a null store is what makes live choose the
// in-memory repositories.
struct OpenedStore {
    std::shared_ptr<SQLiteStore> store;
    std::optional<std::string> warning;
};

OpenedStore unavailable(std::string warning) {
    // Logged before the return, which moves the text out of the parameter.
    SorvikLog::write(SorvikLog::databaseUnavailable, {warning});
    return {nullptr, std::move(warning)};
}

OpenedStore openStore(const std::string& path, const TakenLock& taken) {
    // Another instance may be live: its running cleanups and scans are not this start's to settle.
    if (!taken.lock)
        return unavailable(SQLiteError::openFailed(L10n::format("app.lockUnavailable",
                                                                "Sorvik could not make sure no other copy of "
                                                                "it is using the database: %@",
                                                                {*taken.failure}))
                               .message());
    // Both handlers end in the same fallback. A database error brings its own message, while a
    // system error is first wrapped as a failure to open, so that the user reads a warning of the
    // same kind.
    try {
        return {std::make_shared<SQLiteStore>(path), std::nullopt};
    } catch (const SQLiteError& error) {
        return unavailable(error.message());
    } catch (const std::system_error& error) {
        // The data folder itself: missing rights, a link, another owner or others who can write to it.
        return unavailable(SQLiteError::openFailed(error.what()).message());
    }
}

// The running applications read from the process table, matched to the installed desktop entries.
RunningApplicationsMonitor::Reader processTableReader() {
    // The desktop entries are listed once, when the reader is made; each later call only asks for
    // the identifiers again. The shared pointer keeps the object alive for as long as a copy of
    // the reader exists.
    const auto entries =
        DesktopEntryFolders::installedApplications(DesktopEntryFolders::xdgApplicationFolders());
    auto running = std::make_shared<const RunningApplications>(entries);
    return [running] { return running->identifiers(); };
}

} // namespace

AppEnvironment::AlreadyRunning::AlreadyRunning()
    : std::runtime_error(L10n::string("app.alreadyRunning",
                                      "Sorvik is already running. Switch to its window to continue.")) {}

std::unique_ptr<const AppEnvironment> AppEnvironment::make(std::span<const std::string_view> arguments) {
    return live(LaunchOptions::parse(arguments), ReleaseConfiguration::installed());
}

// The order of the steps matters: the lock comes before the database, the home folder before the
// classifier and the permission manager, and the running applications before the inventory.
std::unique_ptr<const AppEnvironment> AppEnvironment::live(LaunchOptions options,
                                                           ReleaseConfiguration configuration) {
    // make_unique needs a public constructor, and the private Key keeps code outside the class
    // from naming the argument it takes.
    auto environment = std::make_unique<AppEnvironment>(Key{});
    auto& e = *environment;
    // Taken before anything is opened, so a second instance leaves here by exception without
    // having touched the database.
    auto taken = takeInstanceLock();
    e.options = std::move(options);
    e.configuration = std::move(configuration);
    // Read as the environment stands now, so that an application composed for another home (a test's
    // fixture) judges that home as the user's own.
    e.homeDirectory = SystemPaths::homeFolder(SystemPaths::isSandboxed(), std::getenv("HOME"));

    const auto databasePath = SQLiteStore::defaultDatabasePath();
    auto [store, warning] = openStore(databasePath, taken);
    // The lock moves into the environment only after openStore has looked at it, and stays there
    // until the environment is destroyed.
    e.instanceLock = std::move(taken.lock);
    e.sqliteStore = std::move(store);
    e.storageWarning = std::move(warning);
    // Built in either case, so it receives a null store after the fallback to memory.
    e.databaseRecovery = std::make_shared<DatabaseRecovery>(e.sqliteStore);

    e.runningApplications = std::make_shared<RunningApplicationsMonitor>(processTableReader());
    // Reads the keys from the environment's own configuration, as the parameter has been moved
    // from by now.
    e.knowledgeTrust = KnowledgeTrustPolicy::fromEntries(e.configuration.knowledgePackKeys);
    e.classifier = std::make_shared<const ClassificationEngine>(e.homeDirectory, RuleCatalog::builtIn(),
                                                                ProtectedPathPolicy::liveSystemRoots());
    // One SQLite store serves all three roles, while the fallback uses three separate objects
    // whose contents end with the process. The settings, bookmarks and feedback below do not
    // depend on this choice.
    if (e.sqliteStore) {
        e.scanRepository = e.sqliteStore;
        e.journalRepository = e.sqliteStore;
        e.hashCache = e.sqliteStore;
    } else {
        e.scanRepository = std::make_shared<InMemoryScanSessionRepository>();
        e.journalRepository = std::make_shared<InMemoryCleanupJournalRepository>();
        e.hashCache = std::make_shared<InMemoryFileHashCache>();
    }
    const auto defaults = UserDefaults::standardFolder();
    e.settingsRepository = std::make_shared<UserDefaultsSettingsRepository>(defaults);
    e.permissionManager = std::make_shared<PermissionManager>(
        std::make_shared<UserDefaultsBookmarkStore>(defaults), SystemPaths::isSandboxed(), e.homeDirectory);
    // Shares the monitor made above through its snapshot reader, instead of reading the running
    // applications by a way of its own.
    e.inventory = std::make_shared<InstalledApplicationsInventory>(std::nullopt,
                                                                   e.runningApplications->snapshotReader());
    e.applicationCatalog =
        std::make_shared<FolderApplicationCatalog>(FolderApplicationCatalog::defaultFolders());
    e.workspace = std::make_shared<SystemWorkspaceActions>();
    // Without a trusted key the installer stays null, and loadKnowledge then passes no installed
    // pack to the loader.
    if (!e.knowledgeTrust.trustedKeys().empty())
        e.knowledgeInstaller = std::make_shared<const KnowledgePackInstaller>(
            KnowledgePackInstaller::defaultDirectory(), e.knowledgeTrust);
    e.feedbackRepository =
        std::make_shared<JSONFileFeedbackRepository>(JSONFileFeedbackRepository::defaultFileURL());
    e.trash = std::make_shared<FileManagerTrashService>();
    e.enumerator = std::make_shared<BulkFileEnumerator>(BulkFileEnumerator::defaultBufferSize);
    e.metadata = std::make_shared<const MetadataCollector>();
    return environment;
}

AppEnvironment::~AppEnvironment() {
    // A destructor's body runs before the fields are destroyed, so the background work still finds
    // every service in place while it finishes.
    waitForBackgroundWork();
}

KnowledgeLoadReport AppEnvironment::loadKnowledge() const {
    // The path is passed on whenever there is an installer; the loader gets the trust policy, the
    // application's version and the current time along with it to judge the pack.
    const auto installed =
        knowledgeInstaller ? std::optional(knowledgeInstaller->installedPackPath()) : std::nullopt;
    return KnowledgeLoader::load(installed, knowledgeTrust, configuration.version, Date::now());
}

std::optional<std::string> AppEnvironment::scopeURL(ScanScopeKind kind) const {
    // Uses the home folder settled at launch, so a later change of HOME does not move the default
    // roots.
    return defaultRootURL(kind, homeDirectory);
}

} // namespace sorvik
