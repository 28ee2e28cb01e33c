// Verdicts from the knowledge base: a verdict from knowledge alone as a provider, and, as a refiner,
// the built-in rules' verdict made stricter where the knowledge says so, with the full assessment
// attached. Immutable after construction, so any number of threads may call it at once without a
// lock; share one instance and rebuild it when the base, the feedback or the switch changes.
#pragma once

#include "SorvikClassification/ClassificationProvider.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikCore/FeedbackSnapshot.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"
#include "SorvikKnowledge/FeedbackPatterns.hpp"
#include "SorvikKnowledge/KnowledgeBase.hpp"
#include "SorvikKnowledge/SystemVersion.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class KnowledgeBaseClassificationProvider final : public ClassificationProvider,
                                                  public ClassificationRefiner {
public:
    static constexpr std::string_view providerIdentifier = "knowledge-base";

    // Feedback is found under the patterns it is recorded under, which keep the creator of every
    // pack entry and leave the account's names out. Without a system version, entries that name
    // operating-system versions count as versionUnknown.
    KnowledgeBaseClassificationProvider(KnowledgeBase base, FeedbackSnapshot feedback,
                                        std::string_view homeDirectory, const AccountNames& account = {},
                                        std::optional<std::string> systemVersion = currentSystemVersion());

    // The running system's version as major.minor.patch; none when it has none.
    static std::optional<std::string> currentSystemVersion();

    const std::string& identifier() const override { return identifier_; }

    // A verdict from knowledge alone, at least reviewRequired and at most 0.7 confident. Fails with
    // `unavailable` ("No knowledge entry describes this location.") without a primary match.
    ClassificationResult classify(const ClassificationContext& context, std::stop_token stop) const override;

    // The base verdict made stricter by the knowledge; unchanged when nothing matches and no
    // feedback was given for the place. The inventory may be null. Never fails.
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext& context,
                                const ApplicationInventory* inventory, Date now) const override;

    // What the knowledge says about the item; none when no entry matches and the user gave no
    // feedback for its generic pattern. The base verdict and the inventory may be null.
    std::optional<KnowledgeAssessment> assess(const ClassificationContext& context,
                                              const ClassificationResult* base,
                                              const ApplicationInventory* inventory, Date now) const;

    // The base verdict refined by the assessment: never less strict, except that an unknown item
    // the knowledge recognises without dispute may come down to reviewRequired.
    static ClassificationResult tighten(const KnowledgeAssessment& assessment,
                                        const ClassificationResult& base);

    // Per match: what it matched, its sources, when it was verified, staleness, version notes and
    // unmet requirements; then the community-only note and one line per conflict.
    static std::vector<Evidence> knowledgeEvidence(const KnowledgeAssessment& assessment);

    const KnowledgeBase& base() const { return base_; }
    const FeedbackSnapshot& feedback() const { return feedback_; }
    const std::optional<std::string>& systemVersion() const { return systemVersion_; }

private:
    KnowledgeAssessment::Match match(const KnowledgeBase::PatternMatch& found,
                                     const ClassificationContext& context,
                                     const ApplicationInventory* inventory, Date now) const;

    std::string identifier_{providerIdentifier};
    KnowledgeBase base_;
    FeedbackSnapshot feedback_;
    std::optional<std::string> systemVersion_;
    FeedbackPatterns patterns_;
};

} // namespace sorvik
