/*
 * Holds two lists of cleanup candidates, those computed from a scan tree and the duplicates set
 * from outside, and answers questions about both together. A list is never edited in place: each
 * change puts a new immutable vector behind the shared pointer, so candidates already handed out
 * stay valid. `rebuild` computes in the background and only the newest call may deliver, with
 * removals made in the meantime applied to its result. Totals and sorted groups are worked out on
 * each request from the lists as they stand.
 */
#include "Sorvik/Controllers/SuggestionsController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikScanner/SuggestionEngine.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// The groups whose items add up to what a cleanup can reclaim; the large-but-important and unknown
// items are shown, never counted.
bool isCounted(SuggestionGroup group) {
    return group == SuggestionGroup::safeCleanup || group == SuggestionGroup::reviewRecommended ||
           group == SuggestionGroup::developerArtifacts || group == SuggestionGroup::duplicates;
}

// The safe cleanup group qualifies whatever its safety level, and developer artifacts only at the
// two lowest risks. A developer artifact rated `lowRisk` therefore qualifies, while a duplicate
// rated `safe` does not.
bool isSafeToRemove(const CleanupCandidate& candidate) {
    const auto safety = candidate.safetyLevel();
    return candidate.group() == SuggestionGroup::safeCleanup ||
           (candidate.group() == SuggestionGroup::developerArtifacts &&
            (safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk));
}

// Looks at the safety level alone, so candidates of every group can qualify.
bool needsReview(const CleanupCandidate& candidate) {
    const auto safety = candidate.safetyLevel();
    return safety == SafetyLevel::reviewRequired || safety == SafetyLevel::unknown ||
           safety == SafetyLevel::highRisk || safety == SafetyLevel::protected_;
}

std::set<SuggestionGroup> allGroups() {
    const auto groups = suggestionGroupTable.allCases();
    return {groups.begin(), groups.end()};
}

} // namespace

SuggestionsController::SuggestionsController(ClassificationEngine classifier,
                                             std::shared_ptr<const ApplicationInventory> inventory,
                                             QObject* parent)
    : QObject(parent), visibleGroups_(allGroups()), classifier_(std::move(classifier)),
      inventory_(std::move(inventory)) {}

// Only the minimum size follows the settings; the other limits are fixed.
SuggestionOptions SuggestionsController::options(const UserSettings& settings) {
    return {.minimumSize = settings.effectiveMinimumSuggestionSize(),
            .largeImportantThreshold = largeImportantThreshold,
            .unknownFileThreshold = unknownFileThreshold,
            .unknownDirectoryThreshold = unknownDirectoryThreshold,
            .maximumCandidates = maximumCandidates};
}

// The engine and its options are built before this returns, so `settings` need not outlive the
// call; the tree is kept alive by the pointer the background work holds.
QFuture<void> SuggestionsController::rebuild(std::shared_ptr<const ScanTree> tree,
                                             const UserSettings& settings) {
    // Raised even when there is no tree, so that a computation still running cannot refill the
    // lists after they were emptied. If it started as number 3, it finds 4 at its end and is
    // dropped.
    const auto computation = ++computation_;
    if (!tree) {
        setCandidates({});
        setIsComputing(false);
        return QtFuture::makeReadyFuture();
    }
    setIsComputing(true);
    removedMeanwhile_.clear();
    // The refiner is taken now: a later one applies to the next rebuild.
    return runInBackground(
        this,
        [engine = SuggestionEngine(classifier_, inventory_, refiner_), tree = std::move(tree),
         options = options(settings)] { return engine.candidates(*tree, options, Date::now()); },
        [this, computation](std::vector<CleanupCandidate> found) {
            // An outdated result also leaves `isComputing_` alone: that flag belongs to the newer
            // call, which is still at work or has already cleared it.
            if (computation != computation_)
                return;
            // The engine may have listed a path before it was removed, and without this step such
            // a candidate would reappear in the list.
            std::erase_if(found, [&](const CleanupCandidate& candidate) {
                return removedMeanwhile_.contains(candidate.url());
            });
            removedMeanwhile_.clear();
            // The list is replaced before the flag falls, so that a slot called directly by
            // `isComputingChanged` reads the new candidates.
            setCandidates(std::move(found));
            setIsComputing(false);
        });
}

void SuggestionsController::removePaths(const std::set<std::string>& paths) {
    // Remembered only while a computation runs; the lists on display are trimmed below in either
    // case.
    if (isComputing_)
        removedMeanwhile_.insert(paths.begin(), paths.end());
    const auto moved = [&](const CleanupCandidate& candidate) { return paths.contains(candidate.url()); };
    const auto kept = [&](const CandidateList& list) {
        // A list that loses nothing is passed on as the same object, which spares copying its
        // candidates.
        if (std::ranges::none_of(*list, moved))
            return list;
        std::vector<CleanupCandidate> left;
        std::ranges::remove_copy_if(*list, std::back_inserter(left), moved);
        return listOf(std::move(left));
    };
    candidates_ = kept(candidates_);
    duplicateCandidates_ = kept(duplicateCandidates_);
    // Readers re-read both lists whether or not anything was dropped.
    emit candidatesChanged();
    emit duplicateCandidatesChanged();
}

// The pointers lead into the current lists and own nothing, so they must be used before either
// list is replaced; the callers here pass them straight on to a sum.
template <class Keep> std::vector<const CleanupCandidate*> SuggestionsController::combined(Keep keep) const {
    std::vector<const CleanupCandidate*> kept;
    for (const auto* list : {candidates_.get(), duplicateCandidates_.get()})
        for (const auto& candidate : *list)
            if (keep(candidate))
                kept.push_back(&candidate);
    return kept;
}

std::vector<std::shared_ptr<const CleanupCandidate>>
SuggestionsController::candidatesInGroup(SuggestionGroup group) const {
    std::vector<std::shared_ptr<const CleanupCandidate>> listed;
    // Each entry points at one candidate but shares ownership of its whole list. It stays valid
    // after a rebuild or removal has replaced that list, and keeps all of the list in memory until
    // it is released.
    for (const auto& list : {candidates_, duplicateCandidates_})
        for (const auto& candidate : *list)
            if (candidate.group() == group)
                listed.emplace_back(list, &candidate);
    // Candidates that tie keep the sequence in which they were gathered, computed ones before
    // duplicates.
    std::ranges::stable_sort(
        listed, [order = sortOrder_](const auto& a, const auto& b) { return precedes(order, *a, *b); });
    return listed;
}

std::int64_t SuggestionsController::bytesInGroup(SuggestionGroup group) const {
    return SuggestionEngine::reclaimableBytes(
        combined([&](const CleanupCandidate& candidate) { return candidate.group() == group; }));
}

std::int64_t SuggestionsController::reclaimableBytes() const {
    return SuggestionEngine::reclaimableBytes(
        combined([](const CleanupCandidate& candidate) { return isCounted(candidate.group()); }));
}

// Covers a subset of what `reclaimableBytes` covers, since both groups that can qualify are
// counted ones.
std::int64_t SuggestionsController::safeReclaimableBytes() const {
    return SuggestionEngine::reclaimableBytes(combined(isSafeToRemove));
}

std::int64_t SuggestionsController::needsReviewCount() const {
    return static_cast<std::int64_t>(std::ranges::count_if(*candidates_, needsReview) +
                                     std::ranges::count_if(*duplicateCandidates_, needsReview));
}

SuggestionsController::CandidateList SuggestionsController::listOf(std::vector<CleanupCandidate> candidates) {
    return std::make_shared<const std::vector<CleanupCandidate>>(std::move(candidates));
}

void SuggestionsController::setCandidates(std::vector<CleanupCandidate> candidates) {
    // Equal contents keep the existing list and send no signal, so a rebuild that finds the same
    // candidates leaves readers undisturbed.
    if (candidates == *candidates_)
        return;
    candidates_ = listOf(std::move(candidates));
    emit candidatesChanged();
}

void SuggestionsController::setDuplicateCandidates(std::vector<CleanupCandidate> candidates) {
    if (candidates == *duplicateCandidates_)
        return;
    duplicateCandidates_ = listOf(std::move(candidates));
    emit duplicateCandidatesChanged();
}

void SuggestionsController::setIsComputing(bool computing) {
    if (computing == isComputing_)
        return;
    isComputing_ = computing;
    emit isComputingChanged();
}

void SuggestionsController::setSortOrder(SuggestionSortOrder order) {
    if (order == sortOrder_)
        return;
    // The stored lists keep their order; the new one takes effect when a group is next requested.
    sortOrder_ = order;
    emit sortOrderChanged();
}

void SuggestionsController::setVisibleGroups(std::set<SuggestionGroup> groups) {
    if (groups == visibleGroups_)
        return;
    // Neither the totals nor `candidatesInGroup` consult this set, so leaving out hidden groups is
    // up to the reader.
    visibleGroups_ = std::move(groups);
    emit visibleGroupsChanged();
}

void SuggestionsController::setRefiner(std::shared_ptr<const ClassificationRefiner> refiner) {
    // Signalled on each call, even for the same refiner, and the candidates already computed are
    // left as they are.
    refiner_ = std::move(refiner);
    emit refinerChanged();
}

} // namespace sorvik
