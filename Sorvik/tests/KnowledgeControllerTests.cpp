/*
 * Exercises the knowledge controller with real pack files in a fixture folder, a scripted file
 * panel and feedback kept in memory. Packs are signed with a key generated for the test, and the
 * same trust policy goes to the controller and the installer, so a pack from offer is accepted if
 * its version is newer. Results are read from the base in use, the last message with its error
 * flag, the count of change signals and the files on disk. Tests that need another starting state
 * build a new controller through make, and the last one builds it from a live environment instead.
 */
#include "FuturesForTests.hpp"
#include "ScriptedFilePanel.hpp"
#include "Sorvik/Controllers/KnowledgeController.hpp"
#include "SorvikCore/FeedbackExport.hpp"
#include "SorvikCore/FeedbackExportError.hpp"
#include "SorvikCore/InMemoryFeedbackRepository.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikKnowledge/Ed25519PrivateKey.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
namespace kf = KnowledgeFixtures;
using testing::waitFor;

// Shared by the loader, the controller and the feedback items, so they all speak of the same
// application version.
const std::string version = "1.0";
const std::string keyName = "main";

// Reads in binary mode because packs are compared byte for byte. A file that cannot be opened
// gives an empty string and no error.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each item gets a random id, so two items for one pattern stay distinct and differ in age only by
// the created value.
ClassificationFeedback feedbackFor(const std::string& pattern, FeedbackVerdict verdict, double created) {
    ClassificationFeedback item;
    item.id = Uuid::random();
    item.createdAt = Date{created};
    item.genericPattern = pattern;
    item.ruleIdentifier = "test.cache";
    item.verdict = verdict;
    item.appVersion = version;
    return item;
}

// Feedback kept in memory whose deletion fails.
class UndeletableFeedback final : public FeedbackRepository {
public:
    explicit UndeletableFeedback(std::vector<ClassificationFeedback> items) : stored_(std::move(items)) {}
    std::vector<ClassificationFeedback> allFeedback() override { return stored_.allFeedback(); }
    void recordFeedback(const ClassificationFeedback& item) override { stored_.recordFeedback(item); }
    void removeFeedback(const Uuid& id) override { stored_.removeFeedback(id); }
    // Throws before the stored items are touched, so allFeedback still returns them afterwards.
    void removeAllFeedback() override { throw std::runtime_error("The disk is read-only."); }

private:
    InMemoryFeedbackRepository stored_;
};

// The order of the fields matters: they are initialised from top to bottom, and the controller
// comes last because make reads the trust policy, installer, repository, home and panel. Moving it
// up would hand unset members to the controller.
struct KnowledgeControllerTest : ::testing::Test {
    FixtureBuilder fixture{"KnowledgeController"};
    std::string home = fixture.path("home");
    Ed25519PrivateKey key = Ed25519PrivateKey::generate();
    KnowledgeTrustPolicy trust = kf::trustPolicy(key, keyName);
    std::shared_ptr<const KnowledgePackInstaller> installer =
        std::make_shared<const KnowledgePackInstaller>(fixture.path("data/Knowledge"), trust);
    std::shared_ptr<FeedbackRepository> repository = std::make_shared<InMemoryFeedbackRepository>();
    std::shared_ptr<ScriptedFilePanel> panel = std::make_shared<ScriptedFilePanel>();
    // The controllers get a function that reads this field, not its present value, so a test can
    // turn the switch for a controller already made.
    bool enabled = true;
    std::unique_ptr<KnowledgeController> controller = make();

    // The built-in knowledge, as the application loads it at start.
    std::unique_ptr<KnowledgeController> make(std::optional<KnowledgeLoadReport> initial = std::nullopt,
                                              bool withInstaller = true) {
        // A report given by the test takes the place of the load, which lets it choose the base
        // and its issues. The repository is passed as it is at this moment, so a test that wants
        // another one must set it before calling make.
        auto report = initial ? *initial : KnowledgeLoader::load(std::nullopt, trust, version, Date::now());
        return std::make_unique<KnowledgeController>(
            std::move(report), trust, withInstaller ? installer : nullptr, repository, home, version,
            [this] { return enabled; }, panel, KnowledgeController::Account{"annsmith", "Ann Smith"});
    }

    // A signed pack file of this version with one entry per title.
    std::string offer(std::int64_t packVersion, const std::vector<std::string>& titles = {"Pip cache"},
                      std::string_view name = "offered.svknowledge") {
        // The title also forms the pattern: "alpha" becomes "~/Library/Caches/alpha". Tests that
        // keep several packs side by side pass different file names, since the default is one
        // fixed name.
        std::vector<KnowledgeEntry> entries;
        for (const auto& title : titles)
            entries.push_back(kf::entry({.title = title, .pattern = "~/Library/Caches/" + title}));
        const auto pack = kf::pack(entries, packVersion, "org.example.pack", kf::fixedDate);
        return fixture.file(name, kf::signedPackData(pack, key, keyName)).string();
    }

    // Tests add to this number to get a newer pack, so they do not depend on the version of the
    // built-in one.
    std::int64_t versionInUse() const { return controller->base().pack().version; }
};

TEST_F(KnowledgeControllerTest, AProviderNeedsTheSwitchOnAndAnIndexedEntry) {
    // The built-in base must have entries, or the "off" case would get no provider for the wrong
    // reason.
    ASSERT_FALSE(controller->base().isEmpty());
    struct Case {
        const char* label;
        bool enabled;
        bool emptyBase;
        bool provider;
    } const cases[] = {
        {"on, with entries", true, false, true},
        {"off, with entries", false, false, false},
        {"on, nothing indexed", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        enabled = c.enabled;
        const auto subject = c.emptyBase ? make(KnowledgeLoadReport{KnowledgeBase::empty()}) : make();
        const auto provider = subject->makeProvider();
        EXPECT_EQ(provider != nullptr, c.provider);
        if (provider) {
            EXPECT_EQ(provider->base(), subject->base());
        }
    }
}

TEST_F(KnowledgeControllerTest, AProviderKeepsTheBaseItWasMadeWith) {
    const auto before = controller->makeProvider();
    ASSERT_TRUE(before);
    // A copy taken before the install, since the controller's base is replaced by it.
    const auto old = controller->base();
    controller->installPack(offer(versionInUse() + 1, {"alpha", "beta"}));
    ASSERT_EQ(controller->base().origin(), KnowledgePackOrigin::installed);
    EXPECT_EQ(before->base(), old);
    // Only a provider made after the install sees the new base; the earlier one goes on with the
    // old.
    EXPECT_EQ(controller->makeProvider()->base(), controller->base());
}

TEST_F(KnowledgeControllerTest, AnInstallMadeAndLoadedReportsTheNewPack) {
    QSignalSpy base(controller.get(), &KnowledgeController::baseChanged);
    // Taken before the install, which changes the version in use.
    const auto next = versionInUse() + 1;
    const auto path = offer(next, {"alpha", "beta", "gamma"});

    controller->installPack(path);

    EXPECT_EQ(controller->lastMessage(),
              QString("Installed knowledge pack version %1 with 3 entries.").arg(next));
    EXPECT_FALSE(controller->lastMessageIsError());
    EXPECT_EQ(base.count(), 1);
    EXPECT_EQ(controller->base().origin(), KnowledgePackOrigin::installed);
    EXPECT_EQ(controller->base().pack().version, next);
    // The pack is kept byte for byte as offered, signature included, rather than written anew from
    // its entries.
    EXPECT_EQ(contentsOf(installer->installedPackPath()), contentsOf(path));
}

TEST_F(KnowledgeControllerTest, ARefusedPackChangesNeitherTheBaseNorTheInstalledFile) {
    const auto installedBefore = offer(versionInUse() + 1, {"alpha"}, "first.svknowledge");
    controller->installPack(installedBefore);
    const auto inUse = versionInUse();
    // Five versions ahead of the installed pack, so the unsigned case cannot be refused for its
    // age instead of its missing signature.
    const auto pack =
        kf::pack({kf::entry({.title = "x", .pattern = "~/x"})}, inUse + 5, "org.example.pack", kf::fixedDate);
    // The "not newer" pack has exactly the version in use, which shows that an equal version is
    // refused too. If the built-in version were 3, the first pack would be 4, and another 4 would
    // not replace it.
    struct Case {
        const char* label;
        std::string path;
        KnowledgePackError error;
    } const cases[] = {
        {"not newer", offer(inUse, {"same"}, "same.svknowledge"), KnowledgePackError::notNewer(inUse, inUse)},
        {"not signed", fixture.file("plain.svknowledge", kf::unsignedPackData(pack)).string(),
         KnowledgePackError::notSigned()},
        {"missing", fixture.path("nowhere.svknowledge"), KnowledgePackError::unreadable("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QSignalSpy base(controller.get(), &KnowledgeController::baseChanged);
        controller->installPack(c.path);
        EXPECT_TRUE(controller->lastMessageIsError());
        ASSERT_TRUE(controller->lastMessage());
        // The text for an unreadable file carries a detail that the table does not know, so for
        // that case only the presence of an error message is checked.
        if (c.error.which() != KnowledgePackError::Case::unreadable) {
            EXPECT_EQ(controller->lastMessage()->toStdString(), c.error.message());
        }
        EXPECT_EQ(base.count(), 0);
        EXPECT_EQ(versionInUse(), inUse);
        // The installed file must still be the first pack, not a partly written or removed one.
        EXPECT_EQ(contentsOf(installer->installedPackPath()), contentsOf(installedBefore));
    }
}

TEST_F(KnowledgeControllerTest, WithoutTrustedKeysNothingIsInstalledAndTheMessageIsSaidOnce) {
    // The second argument leaves the installer null, which is how a controller without trusted
    // keys is set up here.
    controller = make(std::nullopt, false);
    const auto path = offer(versionInUse() + 1);
    QSignalSpy message(controller.get(), &KnowledgeController::lastMessageChanged);
    QSignalSpy isError(controller.get(), &KnowledgeController::lastMessageIsErrorChanged);
    QSignalSpy base(controller.get(), &KnowledgeController::baseChanged);

    controller->installPack(path);
    // The second attempt ends in the same message and the same error flag. Each change signal is
    // therefore counted once, as it reports a change of value and not each attempt.
    controller->installPack(path);

    EXPECT_EQ(controller->lastMessage(),
              "This build has no trusted knowledge-pack key, so packs cannot be installed.");
    EXPECT_TRUE(controller->lastMessageIsError());
    EXPECT_EQ(message.count(), 1);
    EXPECT_EQ(isError.count(), 1);
    EXPECT_EQ(base.count(), 0);
    // The fixture's own installer still looks at the data folder, so it can tell that nothing was
    // written there.
    EXPECT_FALSE(installer->hasInstalledPack());
}

TEST_F(KnowledgeControllerTest, ThePanelChoosesThePackAndACancelChangesNothing) {
    // Leaves an error behind on purpose: a cancel must keep both the message and its flag, which
    // an empty starting state would not show.
    controller->installPack(fixture.path("nowhere.svknowledge"));
    const auto earlier = controller->lastMessage();

    // The panel has no file to answer with yet, which stands for the user cancelling.
    controller->chooseAndInstallPack();
    EXPECT_EQ(panel->filesAsked, 1);
    EXPECT_EQ(panel->askedMessage,
              "Choose a signed Sorvik knowledge pack. It is verified before anything changes.");
    EXPECT_EQ(controller->lastMessage(), earlier);
    EXPECT_TRUE(controller->lastMessageIsError());

    panel->fileAnswer = offer(versionInUse() + 1);
    controller->chooseAndInstallPack();
    EXPECT_FALSE(controller->lastMessageIsError());
    EXPECT_EQ(controller->base().origin(), KnowledgePackOrigin::installed);
}

TEST_F(KnowledgeControllerTest, ReturningToTheBuiltInKnowledgeRemovesTheInstalledPack) {
    const auto builtIn = controller->base();
    struct Case {
        const char* label;
        bool installFirst;
    } const cases[] = {{"with an installed pack", true}, {"without one", false}};
    // The order of the cases matters: the first removes the pack it installed, so the second
    // starts without one. Returning is still reported then, with the same message and one
    // baseChanged, though the base stays equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.installFirst)
            controller->installPack(offer(versionInUse() + 1));
        // Created after the install, so that the install's own baseChanged is not counted.
        QSignalSpy base(controller.get(), &KnowledgeController::baseChanged);

        controller->useBuiltInKnowledge();

        EXPECT_EQ(controller->lastMessage(), "Using the knowledge that ships with this version of Sorvik.");
        EXPECT_FALSE(controller->lastMessageIsError());
        EXPECT_EQ(base.count(), 1);
        EXPECT_EQ(controller->base(), builtIn);
        EXPECT_FALSE(installer->hasInstalledPack());
    }
}

TEST_F(KnowledgeControllerTest, AnInstalledPackThatCannotBeRemovedKeepsTheBase) {
    controller->installPack(offer(versionInUse() + 1));
    const auto installed = controller->base();
    // A folder in the pack's place cannot be unlinked, not even by root.
    fs::remove(installer->installedPackPath());
    // The inner folder keeps the outer one from being empty, so a removal that also takes empty
    // folders, as std::filesystem::remove does, fails as well.
    fs::create_directories(installer->installedPackPath() + "/inside");
    QSignalSpy base(controller.get(), &KnowledgeController::baseChanged);

    controller->useBuiltInKnowledge();

    EXPECT_TRUE(controller->lastMessageIsError());
    // The error text depends on the failure, so the test only rules out the message of success.
    EXPECT_NE(controller->lastMessage(), "Using the knowledge that ships with this version of Sorvik.");
    EXPECT_EQ(base.count(), 0);
    EXPECT_EQ(controller->base(), installed);
}

TEST_F(KnowledgeControllerTest, TheLatestVerdictForThePathsPatternIsFound) {
    const auto path = home + "/Library/Caches/pip";
    // Feedback is stored by redacted pattern and not by path. Deriving the pattern with the same
    // redactor keeps the test right if the redaction rules change.
    const auto pattern = PathRedactor(home).redactedPattern(path);
    // Both items match the path, and the one created at 2000 decides over the one created at 1000.
    controller->setFeedback({feedbackFor(pattern, FeedbackVerdict::inaccurate, 2000),
                             feedbackFor(pattern, FeedbackVerdict::accurate, 1000)});
    EXPECT_EQ(controller->feedbackVerdict(path), FeedbackVerdict::inaccurate);
    EXPECT_EQ(controller->feedbackVerdict(home + "/Documents/report.txt"), std::nullopt);
}

TEST_F(KnowledgeControllerTest, ValidationWarningsLeaveErrorsOut) {
    // The pack itself is empty. The issues come from the table and are handed to the base
    // directly, so no validation has to produce them.
    const auto pack = kf::pack({}, 1, "org.example.pack", kf::fixedDate);
    auto issue = [](KnowledgeValidationIssue::Severity severity, std::string message) {
        KnowledgeValidationIssue made;
        made.severity = severity;
        made.message = std::move(message);
        return made;
    };
    using Severity = KnowledgeValidationIssue::Severity;
    struct Case {
        const char* label;
        std::vector<KnowledgeValidationIssue> issues;
        std::vector<std::string> warnings;
    } const cases[] = {
        {"mixed",
         {issue(Severity::warning, "w1"), issue(Severity::error, "e1"), issue(Severity::warning, "w2")},
         {"w1", "w2"}},
        {"errors only", {issue(Severity::error, "e1")}, {}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto subject =
            make(KnowledgeLoadReport{KnowledgeBase(pack, KnowledgePackOrigin::bundled, c.issues)});
        // Only the messages are returned, in the order of the issues: w1, e1, w2 becomes w1, w2.
        EXPECT_EQ(subject->validationWarnings(), c.warnings);
    }
}

TEST_F(KnowledgeControllerTest, TheSearchRedactorKnowsThePacksCreators) {
    auto named =
        kf::entry({.title = "Tool cache", .pattern = "~/Library/Caches/tool", .creator = "Acme Tools"});
    // The second entry names no creator, so the base mixes entries with and without one.
    const auto base = kf::base({named, kf::entry({.title = "Other", .pattern = "~/Library/Caches/other"})}, 1,
                               KnowledgePackOrigin::bundled, kf::fixedDate);
    const auto subject = make(KnowledgeLoadReport{base});
    const auto redactor = subject->makeRedactor();
    EXPECT_EQ(redactor.homeDirectory(), home);
    // Known names are held in lower case, so "Acme Tools" is looked up as "acme tools".
    EXPECT_TRUE(redactor.knownNames().contains("acme tools"));
    // The counter-check: a redactor made from the home folder alone lacks the name, so it must
    // have come from the pack.
    EXPECT_FALSE(PathRedactor(home).knownNames().contains("acme tools"));
    // It leaves out the account's names.
    EXPECT_EQ(redactor.redactedPattern(home + "/.config/annsmith"), "~/.config/<name>");
    // Both names come from the account given in make. The full name contains a space and is still
    // replaced as a whole.
    EXPECT_EQ(redactor.redactedPattern(home + "/.config/Ann Smith"), "~/.config/<name>");
}

TEST_F(KnowledgeControllerTest, DeletingAllFeedbackReadsTheListAgainEvenWhenTheDeletionFails) {
    const auto items = std::vector{feedbackFor("~/Library/Caches/pip", FeedbackVerdict::accurate, 1000)};
    struct Case {
        const char* label;
        std::shared_ptr<FeedbackRepository> store;
        std::size_t left;
    } const cases[] = {
        {"deleted", std::make_shared<InMemoryFeedbackRepository>(items), 0},
        {"deletion failed", std::make_shared<UndeletableFeedback>(items), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Must come before make, which hands the current repository to the controller.
        repository = c.store;
        controller = make();
        // A stale list, so that the read after the deletion shows.
        controller->setFeedback({feedbackFor("~/old", FeedbackVerdict::inaccurate, 1), items.front()});
        // The deletion gives its result later, so the list is looked at only once it has finished.
        waitFor(controller->removeAllFeedback());
        // The stale list had two items, so a size of 0 or 1 can only come from reading the store
        // again.
        EXPECT_EQ(controller->feedback().size(), c.left);
        EXPECT_FALSE(controller->lastMessage());
    }
}

TEST_F(KnowledgeControllerTest, ExportWritesTheAnonymousFileOnlyWhenSharingIsOn) {
    controller->setFeedback({feedbackFor("~/Library/Caches/pip", FeedbackVerdict::accurate, 1000)});
    const auto target = fixture.path("export/sorvik-feedback.json");
    fixture.directory("export");
    // The answer is set before the refused attempt too, so the missing file there is due to the
    // switch and not to a cancelled panel.
    panel->saveAnswer = target;

    // With sharing off the export stops before the panel is asked, so the user is not made to
    // choose a place in vain.
    controller->exportFeedback(false);
    EXPECT_EQ(panel->savesAsked, 0);
    EXPECT_EQ(controller->lastMessage()->toStdString(),
              FeedbackExportError(FeedbackExportError::Case::sharingNotEnabled).message());
    EXPECT_TRUE(controller->lastMessageIsError());
    EXPECT_FALSE(fs::exists(target));

    controller->exportFeedback(true);
    EXPECT_EQ(panel->suggestedName, "sorvik-feedback.json");
    // One item takes the singular "entry"; the next test shows that none takes the plural.
    EXPECT_EQ(controller->lastMessage(), "Exported 1 feedback entry. Nothing was sent anywhere.");
    EXPECT_FALSE(controller->lastMessageIsError());
    const auto payload = Json::parse(contentsOf(target)).get<FeedbackExport::Payload>();
    ASSERT_EQ(payload.items.size(), 1u);
    EXPECT_EQ(payload.items.front().genericPattern, "~/Library/Caches/pip");
    // The payload names the version of the pack in use, so the feedback can be matched to the
    // knowledge it judges.
    EXPECT_EQ(payload.knowledgePackVersion, versionInUse());
}

TEST_F(KnowledgeControllerTest, AnEmptyExportSaysNoneAndAFailedOneKeepsTheOldFile) {
    fixture.directory("export");
    panel->saveAnswer = fixture.path("export/sorvik-feedback.json");
    controller->exportFeedback(true);
    EXPECT_EQ(controller->lastMessage(), "Exported 0 feedback entries. Nothing was sent anywhere.");
    // An export without items still writes a complete file that parses, with an empty list in it.
    EXPECT_TRUE(Json::parse(contentsOf(*panel->saveAnswer)).get<FeedbackExport::Payload>().items.empty());

    // A place below a file cannot be written.
    fixture.file("blocker", std::string_view("keep"));
    panel->saveAnswer = fixture.path("blocker/sorvik-feedback.json");
    controller->exportFeedback(true);
    EXPECT_TRUE(controller->lastMessageIsError());
    // The failed export must leave the file that stands in the way as it was.
    EXPECT_EQ(contentsOf(fixture.path("blocker")), "keep");
    const auto error = controller->lastMessage();

    // Cancelling afterwards keeps the earlier error.
    panel->saveAnswer.reset();
    controller->exportFeedback(true);
    EXPECT_EQ(controller->lastMessage(), error);
    EXPECT_TRUE(controller->lastMessageIsError());
}

TEST(KnowledgeControllerEnvironmentTest, TheLiveControllerStartsFromTheEnvironmentsKnowledge) {
    FixtureBuilder fixture{"KnowledgeControllerEnvironment"};
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
        variables.set(name, fixture.path(name));
    // A version unlike the one the other tests use, so that it can only have come from this
    // configuration.
    ReleaseConfiguration configuration;
    configuration.version = "7.1";
    // Must come after the variables are set, so that the environment finds the fixture's folders
    // and not those of the user running the test.
    const auto environment = AppEnvironment::live(LaunchOptions{}, configuration);

    const KnowledgeController controller(
        *environment, [] { return true; }, std::make_shared<ScriptedFilePanel>());

    // A second load from the same environment gives the values to compare with, so the test does
    // not depend on what the built-in pack contains.
    const auto loaded = environment->loadKnowledge();
    EXPECT_EQ(controller.base(), loaded.base);
    EXPECT_EQ(controller.loadFailures(), loaded.failures);
    EXPECT_EQ(controller.installer(), environment->knowledgeInstaller);
    EXPECT_EQ(controller.repository(), environment->feedbackRepository);
    EXPECT_EQ(controller.homeDirectory(), environment->homeDirectory);
    EXPECT_EQ(controller.applicationVersion(), "7.1");
    EXPECT_TRUE(controller.feedback().empty());
    EXPECT_FALSE(controller.lastMessage());
}

} // namespace
} // namespace sorvik
