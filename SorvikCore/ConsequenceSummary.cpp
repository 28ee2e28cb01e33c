/*
 * Chooses the sentence by a chain of tests in which the first that applies returns: the protected
 * level, the primary knowledge match, the riskier safety levels, and last whether the item is
 * reproducible. The order carries meaning, since an item can pass several of these tests. Where a
 * sentence has a form that names the owner, `worded` decides between the two forms.
 */
#include "SorvikCore/ConsequenceSummary.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik::ConsequenceSummary {

namespace {

// A localisation key with its English text. The views own nothing; the sentences here are built
// from string literals, which outlive any call.
struct Sentence {
    std::string_view key, text;
};

// The sentence, or its owner form with the owner's name when the form exists and the owner is known.
std::string worded(Sentence plain, std::optional<Sentence> owned, const std::optional<std::string>& owner) {
    // Both are needed. With a known owner the settings sentence starts with the owner's name;
    // without one it starts with "The app".
    if (owned && owner)
        return L10n::format(owned->key, owned->text, {*owner});
    return L10n::string(plain.key, plain.text);
}

// Kinds whose effect falls on one app offer an owner form; the others have a single sentence and
// ignore `owner`.
std::string forContent(KnowledgeContentKind kind, const std::optional<std::string>& owner) {
    switch (kind) {
    case KnowledgeContentKind::cache:
        return worded(
            {"consequence.cache", "It is rebuilt when it is needed again, so the next launch may be slower."},
            Sentence{"consequence.cache.owner",
                     "%@ rebuilds it when it needs it again, so the next launch may be slower."},
            owner);
    case KnowledgeContentKind::temporaryData:
        return L10n::string("consequence.temporary", "Working files that are recreated as they are needed.");
    case KnowledgeContentKind::generatedOutput:
        return L10n::string("consequence.generated",
                            "It can be produced again by running the build, download or index that made it.");
    case KnowledgeContentKind::logs:
        return L10n::string("consequence.logs",
                            "Past diagnostic records are gone; new ones are written as they are needed.");
    case KnowledgeContentKind::applicationSupport:
        return worded({"consequence.appSupport",
                       "The app may lose data it keeps here and behave as if freshly installed."},
                      Sentence{"consequence.appSupport.owner",
                               "%@ may lose data it keeps here and behave as if freshly installed."},
                      owner);
    case KnowledgeContentKind::settings:
        return worded({"consequence.settings", "The app goes back to its default settings."},
                      Sentence{"consequence.settings.owner", "%@ goes back to its default settings."}, owner);
    case KnowledgeContentKind::userData:
        return L10n::string("consequence.userData",
                            "Content you created can be lost; it cannot be downloaded again.");
    case KnowledgeContentKind::mixed:
        return L10n::string(
            "consequence.mixed",
            "This holds disposable and important data together, so what is lost depends on what is inside.");
    }
    // Reached only by a value that none of the cases names; the sentence is then empty.
    return {};
}

} // namespace

std::string summary(const ClassificationResult& result) {
    const auto level = result.safetyLevel();
    // Tested before the knowledge match, which would otherwise describe the loss of an item that
    // is not offered for removal.
    if (level == SafetyLevel::protected_)
        return L10n::string("consequence.protected", "Sorvik will not offer it for removal.");
    // Knowledge may be absent, or present without a primary match; either way the choice falls
    // through to the safety level.
    if (const auto& knowledge = result.knowledge())
        if (const auto* match = knowledge->primaryMatch())
            return forContent(match->entry.contentKind(), result.origin());
    // These levels return before reproducibility is asked about, so a high-risk item keeps its
    // warning even when it is marked reproducible.
    switch (level) {
    case SafetyLevel::reviewRequired:
    case SafetyLevel::unknown:
        return L10n::string("consequence.review",
                            "Sorvik cannot tell what is inside, so check it before removing it.");
    case SafetyLevel::highRisk:
        return L10n::string("consequence.highRisk",
                            "It may hold data or settings you would have to recreate by hand.");
    default:
        break;
    }
    // Only a reproducible item may be said to come back; for any other the general sentence of its
    // level is used.
    if (!result.isReproducible())
        return sorvik::summary(level);
    return worded({"consequence.reproducible", "It is recreated when it is needed again."},
                  Sentence{"consequence.reproducible.owner", "%@ recreates it when it needs it again."},
                  result.origin());
}

} // namespace sorvik::ConsequenceSummary
