// What the application proposes for cleanup after a scan: the suggestion engine's candidates for
// the current tree, computed in the background, beside the duplicate copies the duplicates screen
// sends, and the group lists, totals and summaries the suggestions screen and the overview read.
// Lives on the main thread. Nothing is cached: every list and total reads both lists when asked.
#pragma once

#include "Sorvik/Controllers/SuggestionSortOrder.hpp"
#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/SuggestionGroup.hpp"
#include "SorvikCore/UserSettings.hpp"
#include "SorvikScanner/SuggestionOptions.hpp"

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sorvik {

class SuggestionsController final : public QObject {
    Q_OBJECT

public:
    // Beyond the minimum size, which the user sets, every rebuild uses these.
    static constexpr std::int64_t largeImportantThreshold = std::int64_t{1} << 30;
    static constexpr std::int64_t unknownFileThreshold = std::int64_t{100} << 20;
    static constexpr std::int64_t unknownDirectoryThreshold = std::int64_t{1} << 30;
    static constexpr std::int64_t maximumCandidates = 2000;

    SuggestionsController(ClassificationEngine classifier,
                          std::shared_ptr<const ApplicationInventory> inventory, QObject* parent = nullptr);

    // The engine's result for the current tree, largest first.
    const std::vector<CleanupCandidate>& candidates() const { return *candidates_; }
    // Written by the application model only: emptied when a scan starts, replaced when the user
    // sends the duplicate groups here.
    const std::vector<CleanupCandidate>& duplicateCandidates() const { return *duplicateCandidates_; }
    void setDuplicateCandidates(std::vector<CleanupCandidate> candidates);
    bool isComputing() const { return isComputing_; }
    SuggestionSortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SuggestionSortOrder order);
    // Only what the screen shows: no list or total looks at it.
    const std::set<SuggestionGroup>& visibleGroups() const { return visibleGroups_; }
    void setVisibleGroups(std::set<SuggestionGroup> groups);
    const std::shared_ptr<const ClassificationRefiner>& refiner() const { return refiner_; }
    // Takes effect at the next rebuild.
    void setRefiner(std::shared_ptr<const ClassificationRefiner> refiner);

    // The options of a rebuild with these settings.
    static SuggestionOptions options(const UserSettings& settings);

    // Drops the computation under way, if any, and computes the candidates of the tree; without a
    // tree the candidates are emptied at once. The future finishes once this rebuild's result is
    // stored or dropped.
    QFuture<void> rebuild(std::shared_ptr<const ScanTree> tree, const UserSettings& settings);
    // Drops the entries of both lists whose path is exactly one of these; entries below them stay.
    // A rebuild under way drops them from its result too.
    void removePaths(const std::set<std::string>& paths);

    // The group's entries of both lists, in the sort order; equal ones keep their list order. They
    // share the lists they were read from, which stay alive while an entry is held.
    std::vector<std::shared_ptr<const CleanupCandidate>> candidatesInGroup(SuggestionGroup group) const;
    // Bytes on disk of the group's entries, an entry inside another counted once, as the outer one.
    std::int64_t bytesInGroup(SuggestionGroup group) const;
    // The same over the groups whose items can be reclaimed.
    std::int64_t reclaimableBytes() const;
    // The same over the entries that are safe to remove.
    std::int64_t safeReclaimableBytes() const;
    // Entries whose safety asks for a review; nothing deduplicated.
    std::int64_t needsReviewCount() const;

signals:
    void candidatesChanged();
    void duplicateCandidatesChanged();
    void isComputingChanged();
    void sortOrderChanged();
    void visibleGroupsChanged();
    void refinerChanged();

private:
    void setCandidates(std::vector<CleanupCandidate> candidates);
    void setIsComputing(bool computing);
    // The engine's candidates followed by the duplicate candidates, matching the filter.
    template <class Keep> std::vector<const CleanupCandidate*> combined(Keep keep) const;

    // Never changed once made, so that entries handed out stay as they were: a change makes a list anew.
    using CandidateList = std::shared_ptr<const std::vector<CleanupCandidate>>;

    static CandidateList listOf(std::vector<CleanupCandidate> candidates);

    CandidateList candidates_ = listOf({});
    CandidateList duplicateCandidates_ = listOf({});
    bool isComputing_ = false;
    SuggestionSortOrder sortOrder_ = SuggestionSortOrder::reclaimable;
    std::set<SuggestionGroup> visibleGroups_;
    const ClassificationEngine classifier_;
    const std::shared_ptr<const ApplicationInventory> inventory_;
    std::shared_ptr<const ClassificationRefiner> refiner_;
    // Raised by every rebuild, so that the result of an overtaken one is dropped.
    std::uint64_t computation_ = 0;
    // Paths removed while the current rebuild computes: it may have read them before they left
    // the tree.
    std::set<std::string> removedMeanwhile_;
};

} // namespace sorvik
