// What the knowledge screens work with, for tests: a knowledge controller over the built-in pack
// with a generated signing key, feedback in memory, recording workspace actions, a banner centre
// and recorded cross-controller actions; and classification results to explain.
#pragma once

#include "RecordingAppActions.hpp"
#include "ScriptedFilePanel.hpp"
#include "Sorvik/Controllers/KnowledgeController.hpp"
#include "Sorvik/Knowledge/KnowledgeSection.hpp"
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/InMemoryFeedbackRepository.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvik::testing {

// Feedback whose every write fails, as on a read-only disk; reading gives what is held.
class UnwritableFeedback final : public FeedbackRepository {
public:
    std::vector<ClassificationFeedback> allFeedback() override { return held; }
    // The item is kept before the throw, so a later allFeedback returns it although the caller was
    // told that the write failed.
    void recordFeedback(const ClassificationFeedback& item) override {
        held.push_back(item);
        throw std::runtime_error("The disk is read-only.");
    }
    // Both removals throw without touching held, so whatever a test put there can still be read
    // afterwards.
    void removeFeedback(const Uuid&) override { throw std::runtime_error("The disk is read-only."); }
    void removeAllFeedback() override { throw std::runtime_error("The disk is read-only."); }

    std::vector<ClassificationFeedback> held;
};

// Members are initialised in the order they are declared, whatever the constructor's list says,
// and several are built from earlier ones: fixture gives home, key and keyName give trust, and
// knowledge takes nearly everything above it. Moving a declaration up past something it uses would
// read an object not yet built. The object must also stay where it was made, because the
// controller's callback holds this.
class KnowledgeScreenFixture {
public:
    static constexpr const char* version = "1.0";

    // Pass an UnwritableFeedback to see how failed writes are handled, or false for withInstaller
    // to give the controller a null installer. The callback reads enabled each time it is called,
    // so a test can switch it after construction.
    explicit KnowledgeScreenFixture(
        const std::string& name,
        std::shared_ptr<FeedbackRepository> feedback = std::make_shared<InMemoryFeedbackRepository>(),
        bool withInstaller = true)
        : fixture(name), repository(std::move(feedback)),
          installer(withInstaller ? std::make_shared<const KnowledgePackInstaller>(
                                        fixture.path("data/Knowledge"), trust)
                                  : nullptr),
          knowledge(
              KnowledgeLoader::load(std::nullopt, trust, version, Date::now()), trust, installer, repository,
              home, version, [this] { return enabled; }, panel, account) {}

    // The values are matched by position, so their order has to follow that of
    // KnowledgeSection::Services.
    KnowledgeSection::Services services() { return {knowledge, links, banners, actions}; }

    std::unique_ptr<KnowledgeSection> section(ClassificationResult classification, const std::string& path) {
        return std::make_unique<KnowledgeSection>(std::move(classification), path, services());
    }

    // A signed pack file newer than the pack in use.
    std::string offer(std::int64_t packVersion, const std::vector<std::string>& titles) {
        // Each title also forms its entry's pattern: "Pip" gives "~/Library/Caches/Pip". Different
        // titles therefore describe different folders.
        std::vector<KnowledgeEntry> entries;
        for (const auto& title : titles)
            entries.push_back(
                KnowledgeFixtures::entry({.title = title, .pattern = "~/Library/Caches/" + title}));
        // packVersion is used as given and not compared with the loaded pack here, so the caller
        // has to choose one that is higher.
        const auto pack =
            KnowledgeFixtures::pack(entries, packVersion, "org.example.pack", KnowledgeFixtures::fixedDate);
        // Signed with the key and name that trust was built from, so the signature matches what
        // the controller and installer were given. The file name is the same on each call, so use
        // one offer before making the next.
        return fixture.file("offered.svknowledge", KnowledgeFixtures::signedPackData(pack, key, keyName))
            .string();
    }

    FixtureBuilder fixture;
    std::string home = fixture.path("home");
    const std::string keyName = "main";
    // Made for this run only: no private key is kept anywhere.
    Ed25519PrivateKey key = Ed25519PrivateKey::generate();
    KnowledgeTrustPolicy trust = KnowledgeFixtures::trustPolicy(key, keyName);
    std::shared_ptr<FeedbackRepository> repository;
    // Null when the fixture was made without an installer; check before using it directly.
    std::shared_ptr<const KnowledgePackInstaller> installer;
    std::shared_ptr<ScriptedFilePanel> panel = std::make_shared<ScriptedFilePanel>();
    // Not the account running the tests, so that no result depends on it.
    KnowledgeController::Account account{"annsmith", "Ann Smith"};
    // Stands before knowledge so that it already has its value should the callback run while the
    // controller is being built.
    bool enabled = true;
    KnowledgeController knowledge;
    // Shared with links, so a test can read here which addresses the link controller asked to
    // open.
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    LinkController links{ReleaseConfiguration{}, workspace};
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    BannerCenter banners{announcer};
    // Built over the same home as knowledge, so rules and knowledge agree on the user's folder. It
    // has to come before actions, which is constructed from it.
    ExplorerController explorer{ClassificationEngine(home, RuleCatalog::builtIn()),
                                std::make_shared<FakeApplicationInventory>()};
    RecordingAppActions actions{explorer};
};

inline Evidence evidence(Evidence::Kind kind, std::string summary) {
    return {.kind = kind, .summary = std::move(summary)};
}

// A verdict on a cache folder that the knowledge base describes, with one documented and one
// community source, a conflict and an unmet requirement.
inline ClassificationResult describedCache() {
    namespace kf = KnowledgeFixtures;
    const auto docs =
        kf::source("Managing caches", EvidenceTier::vendorDocumentation, "https://docs.example.com/caches",
                   "Example Corp", kf::fixedDate, std::nullopt, "CC BY 4.0");
    // Differs from the documentation on purpose-relevant points: it has no licence and is marked
    // linkOnly, so one verdict covers both kinds of source.
    const auto thread = kf::source("Is it safe to clear the cache?", EvidenceTier::singleCommunityReport,
                                   "https://forum.example.org/t/42", "Example Forum", kf::fixedDate,
                                   std::nullopt, std::nullopt, SourceReference::Usage::linkOnly);
    KnowledgeAssessment::Match match;
    match.entry = kf::entry({.title = "Example Notes cache",
                             .pattern = "~/Library/Caches/com.example.Notes",
                             .safetyConditions = {"Example Notes is closed"},
                             .contraindications = {"Offline notes were never synced"},
                             .sources = std::vector{docs, thread}});
    match.unmetRequirements = {{KnowledgeRequirement::Kind::ownerApplicationNotRunning, std::nullopt}};
    match.isPrimary = true;
    KnowledgeAssessment assessment;
    assessment.matches = {match};
    // The second claim agrees with the modificationAge evidence below, which also says 2 hours;
    // change them together.
    assessment.conflicts = {{KnowledgeAssessment::Conflict::Kind::withLocalEvidence,
                             "The vendor calls it a cache, but it was changed today.",
                             {"Vendor docs: safe to remove.", "On disk: modified 2 hours ago."}}};
    assessment.isCommunityInformed = true;
    assessment.headline = "A cache of Example Notes that the app rebuilds when needed.";
    assessment.uncertaintyExplanation = "One source is a single forum thread.";
    assessment.notes = {"Verified for version 4 of the app."};
    ClassificationResult::Fields fields;
    fields.category = FileCategory::caches;
    fields.safetyLevel = SafetyLevel::lowRisk;
    fields.ruleIdentifier = "cache.user";
    // Read from the entry itself, so the verdict and its primary match can't name different
    // entries.
    fields.knowledgeEntryID = match.entry.id();
    fields.evidenceTier = EvidenceTier::vendorDocumentation;
    fields.lastVerifiedAt = kf::fixedDate;
    // The same two sources in the same order as in the entry above, so the verdict and the entry
    // cite alike.
    fields.sourceReferences = {docs, thread};
    fields.evidence = {evidence(Evidence::Kind::location, "Inside the user's cache folder"),
                       evidence(Evidence::Kind::knowledgeBase, "Described by the knowledge base"),
                       evidence(Evidence::Kind::modificationAge, "Modified 2 hours ago"),
                       evidence(Evidence::Kind::bundleIdentifier, "Named after com.example.Notes"),
                       evidence(Evidence::Kind::size, "Takes 1.2 GB")};
    // A copy is stored, so changes to assessment after this line wouldn't reach the result.
    fields.knowledge = assessment;
    return ClassificationResult(fields);
}

// The same verdict under the longest title among the built-in pack's XDG entries, beside the kind
// of content with the longest title: the title row at its most crowded.
inline ClassificationResult describedUnderALongTitle() {
    // auto makes a copy, which is needed because the result that the fields come from is a
    // temporary, gone at the end of this statement.
    auto fields = describedCache().fields();
    // Relies on describedCache setting knowledge and giving it a match. Just that match's entry is
    // replaced; the headline, the conflict, the unmet requirement and the verdict's own sources
    // stay as they were.
    fields.knowledge->matches.front().entry =
        KnowledgeFixtures::entry({.title = "XDG configuration folders",
                                  .pattern = "~/.config/*",
                                  .contentKind = KnowledgeContentKind::applicationSupport});
    return ClassificationResult(fields);
}

} // namespace sorvik::testing
