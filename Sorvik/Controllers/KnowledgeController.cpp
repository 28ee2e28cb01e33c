/*
 * Keeps one knowledge base and one feedback list, and builds the objects that refine, redact or
 * match from them at each call. A reload, also the one after an install or a revert, ends in
 * apply(), which replaces the base and then the failures. Feedback is read and written through the
 * repository in the background, and the result reaches the list through setFeedback(). Errors of
 * an install, revert or export become the last message; feedback errors are logged, and recording
 * also hands its error to the caller. The setters assign before they emit, so a directly connected
 * slot already reads the new value.
 */
#include "Sorvik/Controllers/KnowledgeController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/FeedbackExport.hpp"
#include "SorvikCore/FeedbackExportError.hpp"
#include "SorvikCore/FeedbackSnapshot.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include <QPromise>
#include <exception>
#include <utility>

namespace sorvik {

namespace {

// Descriptions are taken as UTF-8 and shown as they are, without translation.
QString text(const std::string& description) {
    return QString::fromStdString(description);
}

// None means the read failed, an empty list that it succeeded and found no verdicts. Callers rely
// on the difference to keep the current list after a failure.
std::optional<std::vector<ClassificationFeedback>> readFeedback(FeedbackRepository& repository) {
    try {
        return repository.allFeedback();
    } catch (const std::exception& error) {
        SorvikLog::persistence.error(std::string("Reading feedback failed: ") + error.what());
        return std::nullopt;
    }
}

} // namespace

// Emits nothing, and the feedback list stays empty until a read delivers. `isEnabled` must hold a
// callable, since it is called without a test.
KnowledgeController::KnowledgeController(KnowledgeLoadReport initial, KnowledgeTrustPolicy trust,
                                         std::shared_ptr<const KnowledgePackInstaller> installer,
                                         std::shared_ptr<FeedbackRepository> repository,
                                         std::string homeDirectory, std::string applicationVersion,
                                         EnabledCheck isEnabled, std::shared_ptr<FilePanel> panel,
                                         Account account, QObject* parent)
    : QObject(parent), base_(std::move(initial.base)), loadFailures_(std::move(initial.failures)),
      trust_(std::move(trust)), installer_(std::move(installer)), repository_(std::move(repository)),
      homeDirectory_(std::move(homeDirectory)), applicationVersion_(std::move(applicationVersion)),
      isEnabled_(std::move(isEnabled)), panel_(std::move(panel)), account_(std::move(account)) {}

KnowledgeController::KnowledgeController(const AppEnvironment& environment, EnabledCheck isEnabled,
                                         std::shared_ptr<FilePanel> panel, QObject* parent)
    : KnowledgeController(environment.loadKnowledge(), environment.knowledgeTrust,
                          environment.knowledgeInstaller, environment.feedbackRepository,
                          environment.homeDirectory, environment.configuration.version, std::move(isEnabled),
                          std::move(panel), Account{SystemPaths::userName(), SystemPaths::fullName()},
                          parent) {}

std::shared_ptr<const KnowledgeBaseClassificationProvider> KnowledgeController::makeProvider() const {
    // The switch is asked at each call, so turning it off takes effect with the next provider, not
    // in one already handed out.
    if (!isEnabled_() || base_.isEmpty())
        return nullptr;
    return std::make_shared<const KnowledgeBaseClassificationProvider>(base_, FeedbackSnapshot(feedback_),
                                                                       homeDirectory_, account_);
}

std::vector<std::string> KnowledgeController::validationWarnings() const {
    std::vector<std::string> warnings;
    for (const auto& issue : base_.issues())
        if (issue.severity == KnowledgeValidationIssue::Severity::warning)
            warnings.push_back(issue.message);
    return warnings;
}

// Depends on the creators of the pack in use, so build it again after reload() rather than keep
// it.
FeedbackPatterns KnowledgeController::feedbackPatterns() const {
    return FeedbackPatterns(homeDirectory_, base_.pack().creators(), account_);
}

PathRedactor KnowledgeController::makeRedactor() const {
    return PathRedactor(homeDirectory_, base_.pack().creators(), account_.name, account_.fullName);
}

void KnowledgeController::reload() {
    // Without an installer the loader is given no installed path at all.
    const auto installed = installer_ ? std::optional(installer_->installedPackPath()) : std::nullopt;
    apply(KnowledgeLoader::load(installed, trust_, applicationVersion_, Date::now()));
}

void KnowledgeController::installPack(const std::string& path) {
    if (!installer_) {
        setMessage(localized("This build has no trusted knowledge-pack key, so packs cannot be installed."),
                   true);
        return;
    }
    // Declared outside the try block because the message after the reload needs its version and
    // entry count.
    KnowledgePackDescriptor installed;
    try {
        // The version to beat is that of the base in memory, which may be the built-in one.
        installed = installer_->install(path, base_.pack().version, applicationVersion_, Date::now());
    } catch (const KnowledgePackError& error) {
        // Each failure returns before reload(), so the base in use and its load failures stay as
        // they were.
        setMessage(text(error.message()), true);
        return;
    } catch (const std::exception& error) {
        setMessage(text(error.what()), true);
        return;
    }
    // The loader checks the installed file again and decides what is used.
    reload();
    // The numbers come from the installer's descriptor, not from base_. Version 4 with 1 entry
    // takes the first sentence, with 12 entries the second.
    setMessage(localizedPlural(installed.entryCount, "Installed knowledge pack version %lld with %lld entry.",
                               "Installed knowledge pack version %lld with %lld entries.",
                               {installed.version, installed.entryCount}),
               false);
}

void KnowledgeController::chooseAndInstallPack() {
    // Any file may be chosen: verification turns away whatever is not a signed pack.
    const auto path = panel_->chooseFile(
        localized("Choose a signed Sorvik knowledge pack. It is verified before anything changes."),
        localized("Install"));
    if (path)
        installPack(*path);
}

void KnowledgeController::useBuiltInKnowledge() {
    if (installer_) {
        try {
            installer_->removeInstalledPack();
        } catch (const std::exception& error) {
            // Without this early return the reload could pick the pack that is still installed,
            // while the message would claim the built-in knowledge.
            setMessage(text(error.what()), true);
            return;
        }
    }
    reload();
    setMessage(localized("Using the knowledge that ships with this version of Sorvik."), false);
}

std::optional<FeedbackVerdict> KnowledgeController::feedbackVerdict(std::string_view path) const {
    // The patterns and the snapshot are built anew from the current base and list, so a lookup
    // after a reload or a new verdict needs no refresh.
    if (const auto found = feedbackPatterns().find(FeedbackSnapshot(feedback_), path))
        return found->verdict;
    return std::nullopt;
}

QFuture<void> KnowledgeController::loadFeedback() {
    // The background function captures the shared repository instead of `this`, so it keeps the
    // repository alive and never touches the controller's fields from another thread.
    return runInBackground(
        this, [repository = repository_] { return readFeedback(*repository); },
        [this](std::optional<std::vector<ClassificationFeedback>> stored) {
            if (stored)
                setFeedback(std::move(*stored));
        });
}

QFuture<void> KnowledgeController::recordFeedback(ClassificationFeedback feedback,
                                                  std::function<void(std::optional<QString> error)> done) {
    // Tells three cases apart: `error` set, the write failed; only `stored` set, written and read
    // back; neither set, written but the read failed.
    struct Outcome {
        std::optional<std::string> error;
        std::optional<std::vector<ClassificationFeedback>> stored;
    };
    return runInBackground(
        this,
        [repository = repository_, feedback = std::move(feedback)]() -> Outcome {
            try {
                repository->recordFeedback(feedback);
            } catch (const std::exception& error) {
                SorvikLog::persistence.error(std::string("Recording feedback failed: ") + error.what());
                return {error.what(), std::nullopt};
            }
            return {std::nullopt, readFeedback(*repository)};
        },
        [this, done = std::move(done)](Outcome outcome) {
            // `done` is called once on either path and must hold a callable.
            if (outcome.error) {
                done(text(*outcome.error));
                return;
            }
            // A failed read after a good write still counts as success, because the verdict is
            // stored; the list then lags until the next read. It is updated before `done`, so
            // `done` sees the new list.
            if (outcome.stored)
                setFeedback(std::move(*outcome.stored));
            done(std::nullopt);
        });
}

QFuture<void> KnowledgeController::removeAllFeedback() {
    return runInBackground(
        this,
        [repository = repository_]() -> std::optional<std::vector<ClassificationFeedback>> {
            try {
                repository->removeAllFeedback();
            } catch (const std::exception& error) {
                SorvikLog::persistence.error(std::string("Deleting all feedback failed: ") + error.what());
            }
            // Runs after a failed deletion too, so the list shows what the store still holds
            // instead of looking emptied.
            return readFeedback(*repository);
        },
        [this](std::optional<std::vector<ClassificationFeedback>> stored) {
            if (stored)
                setFeedback(std::move(*stored));
        });
}

void KnowledgeController::exportFeedback(bool sharingEnabled) {
    std::string data;
    try {
        // Built before the panel opens, so an error ends the export without first asking for a
        // place.
        data = FeedbackExport::jsonData(feedback_, sharingEnabled, base_.pack().version);
    } catch (const FeedbackExportError& error) {
        setMessage(text(error.message()), true);
        return;
    } catch (const std::exception& error) {
        setMessage(text(error.what()), true);
        return;
    }
    const auto path = panel_->chooseSaveLocation(
        QString::fromUtf8(exportFileName.data(), static_cast<qsizetype>(exportFileName.size())),
        localized("This file contains generic patterns and verdicts only — no paths, file names or notes."));
    // A cancelled panel leaves the last message untouched.
    if (!path)
        return;
    try {
        StoredFile::writeAtomically(*path, data);
    } catch (const std::exception& error) {
        setMessage(text(error.what()), true);
        return;
    }
    const auto exported = static_cast<std::int64_t>(feedback_.size());
    setMessage(localizedPlural(exported, "Exported %lld feedback entry. Nothing was sent anywhere.",
                               "Exported %lld feedback entries. Nothing was sent anywhere.", {exported}),
               false);
}

void KnowledgeController::apply(KnowledgeLoadReport report) {
    // A knowledge base has no equality worth asking: every load is news.
    base_ = std::move(report.base);
    // A slot that reads loadFailures() during this signal still gets those of the previous load.
    emit baseChanged();
    setLoadFailures(std::move(report.failures));
}

void KnowledgeController::setLoadFailures(std::vector<std::string> failures) {
    if (failures == loadFailures_)
        return;
    loadFailures_ = std::move(failures);
    emit loadFailuresChanged();
}

// The comparison includes the order: the same verdicts in another order count as a change and
// notify.
void KnowledgeController::setFeedback(std::vector<ClassificationFeedback> feedback) {
    if (feedback == feedback_)
        return;
    feedback_ = std::move(feedback);
    emit feedbackChanged();
}

void KnowledgeController::setMessage(const QString& message, bool isError) {
    // This can emit before the flag is set. When a success follows an error, a slot on
    // lastMessageChanged still reads lastMessageIsError() as true; the flag's own signal comes
    // next.
    setLastMessage(message);
    setLastMessageIsError(isError);
}

void KnowledgeController::setLastMessage(std::optional<QString> message) {
    // Repeating an outcome is silent: a second install that fails with the same text emits
    // nothing.
    if (message == lastMessage_)
        return;
    lastMessage_ = std::move(message);
    emit lastMessageChanged();
}

void KnowledgeController::setLastMessageIsError(bool isError) {
    if (isError == lastMessageIsError_)
        return;
    lastMessageIsError_ = isError;
    emit lastMessageIsErrorChanged();
}

} // namespace sorvik
