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

bool isSafeToRemove(const CleanupCandidate& candidate) {
    const auto safety = candidate.safetyLevel();
    return candidate.group() == SuggestionGroup::safeCleanup ||
           (candidate.group() == SuggestionGroup::developerArtifacts &&
            (safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk));
}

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

SuggestionOptions SuggestionsController::options(const UserSettings& settings) {
    return {.minimumSize = settings.effectiveMinimumSuggestionSize(),
            .largeImportantThreshold = largeImportantThreshold,
            .unknownFileThreshold = unknownFileThreshold,
            .unknownDirectoryThreshold = unknownDirectoryThreshold,
            .maximumCandidates = maximumCandidates};
}

QFuture<void> SuggestionsController::rebuild(std::shared_ptr<const ScanTree> tree,
                                             const UserSettings& settings) {
    const auto computation = ++computation_;
    if (!tree) {
        setCandidates({});
        setIsComputing(false);
        return QtFuture::makeReadyFuture();
    }
    setIsComputing(true);
    // The refiner is taken now: a later one applies to the next rebuild.
    return runInBackground(
        this,
        [engine = SuggestionEngine(classifier_, inventory_, refiner_), tree = std::move(tree),
         options = options(settings)] { return engine.candidates(*tree, options, Date::now()); },
        [this, computation](std::vector<CleanupCandidate> found) {
            if (computation != computation_)
                return;
            setCandidates(std::move(found));
            setIsComputing(false);
        });
}

void SuggestionsController::removePaths(const std::set<std::string>& paths) {
    const auto moved = [&](const CleanupCandidate& candidate) { return paths.contains(candidate.url()); };
    std::erase_if(candidates_, moved);
    std::erase_if(duplicateCandidates_, moved);
    // Readers re-read both lists whether or not anything was dropped.
    emit candidatesChanged();
    emit duplicateCandidatesChanged();
}

template <class Keep> std::vector<const CleanupCandidate*> SuggestionsController::combined(Keep keep) const {
    std::vector<const CleanupCandidate*> kept;
    for (const auto* list : {&candidates_, &duplicateCandidates_})
        for (const auto& candidate : *list)
            if (keep(candidate))
                kept.push_back(&candidate);
    return kept;
}

std::vector<CleanupCandidate> SuggestionsController::candidatesInGroup(SuggestionGroup group) const {
    // Sorted by reference, so that each candidate is copied once.
    auto listed = combined([&](const CleanupCandidate& candidate) { return candidate.group() == group; });
    std::stable_sort(listed.begin(), listed.end(),
                     [order = sortOrder_](const auto* a, const auto* b) { return precedes(order, *a, *b); });
    std::vector<CleanupCandidate> sorted;
    sorted.reserve(listed.size());
    for (const auto* candidate : listed)
        sorted.push_back(*candidate);
    return sorted;
}

std::int64_t SuggestionsController::bytesInGroup(SuggestionGroup group) const {
    return SuggestionEngine::reclaimableBytes(
        combined([&](const CleanupCandidate& candidate) { return candidate.group() == group; }));
}

std::int64_t SuggestionsController::reclaimableBytes() const {
    return SuggestionEngine::reclaimableBytes(
        combined([](const CleanupCandidate& candidate) { return isCounted(candidate.group()); }));
}

std::int64_t SuggestionsController::safeReclaimableBytes() const {
    return SuggestionEngine::reclaimableBytes(combined(isSafeToRemove));
}

std::int64_t SuggestionsController::needsReviewCount() const {
    return static_cast<std::int64_t>(std::ranges::count_if(candidates_, needsReview) +
                                     std::ranges::count_if(duplicateCandidates_, needsReview));
}

void SuggestionsController::setCandidates(std::vector<CleanupCandidate> candidates) {
    if (candidates == candidates_)
        return;
    candidates_ = std::move(candidates);
    emit candidatesChanged();
}

void SuggestionsController::setDuplicateCandidates(std::vector<CleanupCandidate> candidates) {
    if (candidates == duplicateCandidates_)
        return;
    duplicateCandidates_ = std::move(candidates);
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
    sortOrder_ = order;
    emit sortOrderChanged();
}

void SuggestionsController::setVisibleGroups(std::set<SuggestionGroup> groups) {
    if (groups == visibleGroups_)
        return;
    visibleGroups_ = std::move(groups);
    emit visibleGroupsChanged();
}

void SuggestionsController::setRefiner(std::shared_ptr<const ClassificationRefiner> refiner) {
    refiner_ = std::move(refiner);
    emit refinerChanged();
}

} // namespace sorvik
