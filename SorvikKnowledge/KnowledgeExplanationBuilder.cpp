/*
 * Composes the text shown for an assessment in three parts: a headline about the first match,
 * separate notes, and a paragraph on what remains uncertain. The headline and the uncertainty
 * gather sentences in a fixed order and join them with spaces, while the notes stay a list. The
 * order of the matches matters, because the first one supplies the headline and the first two
 * supply the version remarks. Nothing is stored between calls, and conflicts only count as present
 * or absent here.
 */
#include "SorvikKnowledge/KnowledgeExplanationBuilder.hpp"

#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/KnowledgeEntryTraits.hpp"

#include <algorithm>

namespace sorvik::KnowledgeExplanationBuilder {

namespace {

std::string itemWord(const ClassificationContext& context) {
    return isContainer(context.kind) ? L10n::string("knowledge.item.folder", "folder")
                                     : L10n::string("knowledge.item.file", "file");
}

// Only the folder's own name reaches the text, not the path that leads to it: "/a/b/Cache" gives
// "Cache".
std::string ancestorName(const std::string& path) {
    return std::string(PathUtilities::lastComponent(path));
}

// An ancestor path is set when the pattern matched a folder above the item, and the sentence must
// then name that folder, because the item itself is not what the pattern describes.
std::string matchSentence(const Match& match, const std::string& item) {
    if (match.matchedAncestorPath)
        return L10n::format("knowledge.headline.inside",
                            "This %@ is inside \u201C%@\u201D, which matches the known pattern %@.",
                            {item, ancestorName(*match.matchedAncestorPath), match.entry.title()});
    return L10n::format("knowledge.headline.match", "This %@ matches a known %@ pattern.",
                        {item, match.entry.title()});
}

// Appends to the caller's list, so the call order sets the sentence order. Adds one sentence for
// an entry without documented sources, and one or two for a documented entry.
void addSourceSentences(const Match& match, std::vector<std::string>& sentences) {
    const auto& entry = match.entry;
    const auto documented = entry.documentedSources();
    if (documented.empty()) {
        // The count is raised to at least 1, so an entry with no counted community source does not
        // read as zero discussions reporting something.
        sentences.push_back(L10n::format(
            "knowledge.headline.community", "%ld community discussion(s) report: %@",
            {std::max<std::int64_t>(match.independentCommunitySourceCount, 1), entry.purposeSummary()}));
        return;
    }
    sentences.push_back(L10n::format("knowledge.headline.documented", "%@ documentation describes it: %@",
                                     {KnowledgeEntryTraits::publishers(documented), entry.purposeSummary()}));
    // Documentation already carries the description here, so community sources are mentioned only
    // when there are some.
    if (match.independentCommunitySourceCount > 0)
        sentences.push_back(L10n::format("knowledge.headline.communityAlso",
                                         "%ld community discussion(s) in the knowledge base agree.",
                                         {match.independentCommunitySourceCount}));
}

// Adds up to two sentences, the system's before the application's. An applicability without an
// explanation adds nothing.
void addVersionSentences(const Match& match, std::vector<std::string>& sentences) {
    for (const auto applicability : {match.macOSApplicability, match.applicationApplicability})
        if (auto sentence = explanation(applicability))
            sentences.push_back(std::move(*sentence));
}

} // namespace

std::string headline(const std::vector<Match>& matches, const std::vector<Conflict>& conflicts,
                     const ClassificationContext& context) {
    // This return also protects the call to front() below, which is undefined on an empty vector.
    if (matches.empty())
        return L10n::string("knowledge.headline.none",
                            "No knowledge entry describes this location, so the "
                            "explanation comes from Sorvik's built-in rules alone.");
    const auto& first = matches.front();
    std::vector<std::string> sentences{matchSentence(first, itemWord(context))};
    addSourceSentences(first, sentences);
    // Comes last, so that the reader has met the description before learning that it is contested.
    if (!conflicts.empty())
        sentences.push_back(
            L10n::string("knowledge.headline.conflict",
                         "Not every source agrees, so Sorvik lowers its confidence and asks you "
                         "to decide."));
    return text::joined(sentences, " ");
}

// Each note depends on its own condition, so the list may be empty or hold several. Both the base
// verdict and the feedback may be absent.
std::vector<std::string> notes(const std::vector<Match>& matches, const ClassificationResult* base,
                               const std::optional<ClassificationFeedback>& feedback) {
    std::vector<std::string> found;
    const bool anyRegenerable = std::any_of(matches.begin(), matches.end(), [](const Match& match) {
        return KnowledgeEntryTraits::isRegenerable(match.entry);
    });
    // Covers the reverse of the built-in rule conflict: here the rule is the stricter side and its
    // verdict stands, so this is a note and not a conflict.
    if (base && base->safetyLevel() >= SafetyLevel::highRisk && anyRegenerable)
        found.push_back(
            L10n::string("knowledge.note.ruleStricter",
                         "Sources describe this as regenerable, but Sorvik keeps its own stricter "
                         "assessment for this location."));
    // An inaccurate verdict is left out here because the conflict resolver already reports it.
    if (feedback && feedback->verdict == FeedbackVerdict::accurate)
        found.push_back(
            L10n::format("knowledge.note.feedbackAccurate",
                         "You confirmed an explanation like this one on %@. Your feedback stays on "
                         "this computer.",
                         {DateFormatting::abbreviated(feedback->createdAt)}));
    // Both conditions are needed: the entry must extend to descendants, and this match must have
    // come through a folder above the item. A direct match on such an entry gets no note.
    for (const auto& match : matches)
        if (match.entry.appliesToDescendants() && match.matchedAncestorPath)
            found.push_back(
                L10n::format("knowledge.note.inherited",
                             "This description comes from the folder \u201C%@\u201D that contains it.",
                             {ancestorName(*match.matchedAncestorPath)}));
    return found;
}

// The sentences run from the strongest doubt to the most specific: conflicts, the kind of sources,
// age, lack of any entry, then versions. The result is empty when none applies.
std::string uncertainty(const std::vector<Match>& matches, const std::vector<Conflict>& conflicts,
                        bool isCommunityOnly) {
    std::vector<std::string> sentences;
    if (!conflicts.empty())
        sentences.push_back(
            L10n::string("knowledge.uncertainty.conflict",
                         "Sources disagree, so Sorvik asks you to review this one rather than "
                         "choosing a side."));
    // One documented match among several is enough, whatever its position.
    const bool documented = std::any_of(matches.begin(), matches.end(), [](const Match& match) {
        return !match.entry.documentedSources().empty();
    });
    // The community-only warning takes precedence, so the reassurance about documentation never
    // appears beside it.
    if (isCommunityOnly)
        sentences.push_back(communityOnlyNote());
    else if (documented)
        sentences.push_back(
            L10n::string("knowledge.uncertainty.documented",
                         "Documentation describes the folder, not every file inside it. Check "
                         "anything you are unsure about."));
    // Takes the first stale match in list order, not the oldest. If the first was verified 200
    // days ago and the second 400, and both are stale, the text says 200.
    const auto stale =
        std::find_if(matches.begin(), matches.end(), [](const Match& match) { return match.isStale; });
    if (stale != matches.end())
        sentences.push_back(
            L10n::format("knowledge.uncertainty.stale",
                         "This information was last verified %ld days ago; apps change where they "
                         "store things, so treat it as a starting point.",
                         {stale->daysSinceVerification}));
    if (matches.empty())
        sentences.push_back(
            L10n::string("knowledge.uncertainty.noEntry",
                         "Sorvik has no curated knowledge about this location. It is going by its "
                         "built-in rules and by what it can see on disk, so review it yourself."));
    // The limit of two matches keeps the paragraph short: at most four version sentences. With no
    // matches the loop does not run.
    for (std::size_t i = 0; i < std::min<std::size_t>(matches.size(), 2); ++i)
        addVersionSentences(matches[i], sentences);
    return text::joined(sentences, " ");
}

// Takes no input, so the wording is the same wherever the warning is shown.
std::string communityOnlyNote() {
    return L10n::string("knowledge.communityOnly",
                        "This conclusion is based mainly on community reports and has not been confirmed by "
                        "official documentation. Review before removing.");
}

} // namespace sorvik::KnowledgeExplanationBuilder
