// The operations that cross controllers, as the screens reach them: the application model
// implements them, and a screen receives this interface instead of the model, so that it depends
// only on its own controllers and the floors below. Main thread only.
#pragma once

#include "Sorvik/Services/AppSection.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanScopeKind.hpp"
#include "SorvikUninstall/UninstallItem.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvik {

class AppActions {
public:
    virtual ~AppActions() = default;

    virtual void setSection(AppSection section) = 0;
    virtual void setShowInspector(bool show) = 0;
    // Scans the kind (the selected one when none is given), or asks for a folder when the kind has
    // no default root.
    virtual void startScan(std::optional<ScanScopeKind> kind = std::nullopt) = 0;
    virtual void chooseFolderAndScan() = 0;
    // The onboarding screen's choice of what to scan first, kept for the run only; setting the
    // value it holds changes nothing.
    virtual ScanScopeKind firstScanChoice() const = 0;
    virtual void setFirstScanChoice(ScanScopeKind kind) = 0;
    virtual void rescanFolder(NodeID id) = 0;
    // Shows the node in the explorer, selected inside its folder, with the inspector open, and
    // switches to the section.
    virtual void revealInExplorer(NodeID id, AppSection section) = 0;
    virtual void selectNode(std::optional<NodeID> id) = 0;
    // Both follow the current tree: the explorer's focus, selection and search, the inspector's node.
    virtual void refreshExplorerAndInspector() = 0;
    // Adds the candidate to the cleanup review, unless it is protected, and says so in a banner.
    virtual void addToReview(const CleanupCandidate& candidate,
                             std::optional<std::int64_t> duplicateCopyCount) = 0;
    // Adds every candidate that is neither protected nor already under review, without a duplicate
    // copy count, as one change of the review with one plan, and says so in one banner.
    virtual void addAllToReview(const std::vector<CleanupCandidate>& candidates) = 0;
    // Adds the node as the inspector would describe it; small-item groups and the root are not added.
    virtual void addNodeToReview(NodeID id) = 0;
    // Adds the items that are neither protected nor already under review, and returns how many.
    virtual std::int64_t addUninstallItemsToReview(const std::vector<UninstallItem>& items) = 0;
    virtual void excludeFromFutureScans(std::string_view path) = 0;
    virtual void grantHomeAccessForUninstall() = 0;
    virtual void startDuplicateScan() = 0;
    // Every copy but the one to keep of each duplicate group becomes a suggestion.
    virtual void sendDuplicatesToSuggestions() = 0;
    // Hands the knowledge provider, or none, to every controller that refines verdicts.
    virtual void applyKnowledgeRefiner() = 0;

protected:
    AppActions() = default;
    AppActions(const AppActions&) = default;
    AppActions& operator=(const AppActions&) = default;
};

} // namespace sorvik
