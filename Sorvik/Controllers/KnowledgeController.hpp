// The knowledge base of the running application: the base in use and the failures of its load, the
// user's stored feedback, and the outcome of the last install, revert or export. Makes the provider
// the other controllers refine verdicts with, installs a signed pack the user chooses, returns to the
// built-in knowledge, finds the user's earlier verdict for a path, deletes all feedback and exports
// it in anonymous form. Lives on the main thread.
//
// Installing, reverting and exporting run on the main thread, the panels modally, and their outcome
// is in `lastMessage` when they return; only deleting the feedback runs in the background. Nothing
// is ever sent anywhere.
#pragma once

#include "Sorvik/Services/AppEnvironment.hpp"
#include "Sorvik/Services/FilePanel.hpp"
#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/FeedbackRepository.hpp"
#include "SorvikCore/FeedbackVerdict.hpp"
#include "SorvikKnowledge/FeedbackPatterns.hpp"
#include "SorvikKnowledge/KnowledgeBase.hpp"
#include "SorvikKnowledge/KnowledgeBaseClassificationProvider.hpp"
#include "SorvikKnowledge/KnowledgeLoadReport.hpp"
#include "SorvikKnowledge/KnowledgePackInstaller.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class KnowledgeController final : public QObject {
    Q_OBJECT

public:
    // Whether the knowledge base is switched on in the settings, read at each call.
    using EnabledCheck = std::function<bool()>;

    static constexpr std::string_view exportFileName = "sorvik-feedback.json";

    // The user whose paths the community search and the feedback describe.
    using Account = AccountNames;

    // `initial` is the load the application made at start; `installer` is none when the build
    // trusts no knowledge key. `panel` asks for the pack file and the export's place.
    KnowledgeController(KnowledgeLoadReport initial, KnowledgeTrustPolicy trust,
                        std::shared_ptr<const KnowledgePackInstaller> installer,
                        std::shared_ptr<FeedbackRepository> repository, std::string homeDirectory,
                        std::string applicationVersion, EnabledCheck isEnabled,
                        std::shared_ptr<FilePanel> panel, Account account, QObject* parent = nullptr);
    // Loads the knowledge through the environment and takes its trust policy, installer, feedback
    // repository, home folder and release version; the account is the running user's.
    KnowledgeController(const AppEnvironment& environment, EnabledCheck isEnabled,
                        std::shared_ptr<FilePanel> panel, QObject* parent = nullptr);

    const KnowledgeBase& base() const { return base_; }
    // Problems of the last load, as sentences for Diagnostics.
    const std::vector<std::string>& loadFailures() const { return loadFailures_; }
    // As last read from the repository, in stored order.
    const std::vector<ClassificationFeedback>& feedback() const { return feedback_; }
    // Set after each read of the repository.
    void setFeedback(std::vector<ClassificationFeedback> feedback);
    const std::optional<QString>& lastMessage() const { return lastMessage_; }
    bool lastMessageIsError() const { return lastMessageIsError_; }

    const KnowledgeTrustPolicy& trust() const { return trust_; }
    const std::shared_ptr<const KnowledgePackInstaller>& installer() const { return installer_; }
    const std::shared_ptr<FeedbackRepository>& repository() const { return repository_; }
    const std::string& homeDirectory() const { return homeDirectory_; }
    const std::string& applicationVersion() const { return applicationVersion_; }
    bool isEnabled() const { return isEnabled_(); }

    // A provider over copies of the base and the feedback; none when the knowledge base is
    // switched off or indexes no entry. Later changes reach others only through a new provider.
    std::shared_ptr<const KnowledgeBaseClassificationProvider> makeProvider() const;
    // The messages of the base's warnings, in order; errors are left out.
    std::vector<std::string> validationWarnings() const;
    // The community search's redactor: it keeps the creators of the pack's entries and leaves out
    // the account's names.
    PathRedactor makeRedactor() const;
    // What the user's feedback is recorded and found under: the creators stay and the account's
    // names are left out, as in the community search.
    FeedbackPatterns feedbackPatterns() const;
    // Loads the built-in knowledge, or the installed pack when it verifies and is newer.
    void reload();
    // Verifies the pack file and installs it when it is newer than the pack in use.
    void installPack(const std::string& path);
    // Asks for a pack file and installs it; a cancelled panel changes nothing.
    void chooseAndInstallPack();
    // Removes the installed pack and loads the built-in knowledge.
    void useBuiltInKnowledge();
    // The user's latest verdict for the path's generic pattern; none without one.
    std::optional<FeedbackVerdict> feedbackVerdict(std::string_view path) const;
    // Reads the stored verdicts; a failed read keeps the list as it is.
    QFuture<void> loadFeedback();
    // Stores the verdict, then reads the list again and calls `done` with no error. When the store
    // cannot be written, `done` gets the error's description and the list is not read again, so
    // nothing here calls the verdict stored.
    QFuture<void> recordFeedback(ClassificationFeedback feedback,
                                 std::function<void(std::optional<QString> error)> done);
    // Deletes every stored verdict, then reads the list again. A failed deletion is dropped.
    QFuture<void> removeAllFeedback();
    // Writes the anonymous feedback file where the user chooses, only when sharing is switched on.
    void exportFeedback(bool sharingEnabled);

signals:
    void baseChanged();
    void loadFailuresChanged();
    void feedbackChanged();
    void lastMessageChanged();
    void lastMessageIsErrorChanged();

private:
    void apply(KnowledgeLoadReport report);
    void setLoadFailures(std::vector<std::string> failures);
    // The text first, then the flag.
    void setMessage(const QString& message, bool isError);
    void setLastMessage(std::optional<QString> message);
    void setLastMessageIsError(bool isError);

    KnowledgeBase base_;
    std::vector<std::string> loadFailures_;
    std::vector<ClassificationFeedback> feedback_;
    std::optional<QString> lastMessage_;
    bool lastMessageIsError_ = false;
    const KnowledgeTrustPolicy trust_;
    const std::shared_ptr<const KnowledgePackInstaller> installer_;
    const std::shared_ptr<FeedbackRepository> repository_;
    const std::string homeDirectory_;
    const std::string applicationVersion_;
    const EnabledCheck isEnabled_;
    std::shared_ptr<FilePanel> panel_;
    const Account account_;
};

} // namespace sorvik
