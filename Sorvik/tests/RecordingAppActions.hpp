// The model's cross-controller actions for screen tests: each call is written down as text in the
// order made ("selectNode(#3)", "setShowInspector(true)"); selecting also sets the explorer's
// selection, as the model does, so that a screen sees the result of its own action.
#pragma once

#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Services/AppActions.hpp"

#include <functional>
#include <string>
#include <vector>

namespace sorvik::testing {

// Stands in for the model behind a screen: the actions end in `record`, which adds one line to
// `calls` and then tells `onCall`. Apart from the explorer's selection and `choice`, nothing
// changes, so a test sets up any other effect itself.
class RecordingAppActions final : public AppActions {
public:
    explicit RecordingAppActions(ExplorerController& explorer) : explorer_(explorer) {}

    std::vector<std::string> calls;
    // What `firstScanChoice` answers. A test may set it directly, which leaves no line in `calls`.
    ScanScopeKind choice = ScanScopeKind::home;
    // Told of every call as it is written down.
    std::function<void(const std::string&)> onCall;

    void setSection(AppSection section) override { record("setSection", std::string(rawValue(section))); }
    void setShowInspector(bool show) override { record("setShowInspector", show ? "true" : "false"); }
    // Without a kind the line is "startScan()", so a test can tell it from a scan of a named kind.
    void startScan(std::optional<ScanScopeKind> kind) override {
        record("startScan", kind ? std::string(rawValue(*kind)) : "");
    }
    void chooseFolderAndScan() override { record("chooseFolderAndScan", ""); }
    ScanScopeKind firstScanChoice() const override { return choice; }
    void setFirstScanChoice(ScanScopeKind kind) override {
        // Stored before the call is written down, so that `onCall` already reads the new choice.
        choice = kind;
        record("setFirstScanChoice", std::string(rawValue(kind)));
    }
    void rescanFolder(NodeID id) override { record("rescanFolder", text(id)); }
    // The section is left out of the text; a test sees only which node was revealed.
    void revealInExplorer(NodeID id, AppSection) override { record("revealInExplorer", text(id)); }
    void selectNode(std::optional<NodeID> id) override {
        // Set before recording, so that `onCall` finds the explorer's selection already changed.
        // No id is passed on as well, and is written as "selectNode()".
        explorer_.setSelectedID(id);
        record("selectNode", id ? text(*id) : "");
    }
    void refreshExplorerAndInspector() override { record("refreshExplorerAndInspector", ""); }
    void addToReview(const CleanupCandidate&, std::optional<std::int64_t>) override {
        record("addToReview", "");
    }
    void addAllToReview(const std::vector<CleanupCandidate>& candidates) override {
        // Only the number is kept: three candidates give "addAllToReview(3)".
        record("addAllToReview", std::to_string(candidates.size()));
    }
    void addNodeToReview(NodeID id) override { record("addNodeToReview", text(id)); }
    std::int64_t addUninstallItemsToReview(const std::vector<UninstallItem>&) override {
        record("addUninstallItemsToReview", "");
        // Zero whatever the items, so a screen that uses the result sees 0 even for a full list.
        return 0;
    }
    void excludeFromFutureScans(std::string_view path) override {
        record("excludeFromFutureScans", std::string(path));
    }
    void grantHomeAccessForUninstall() override { record("grantHomeAccessForUninstall", ""); }
    void startDuplicateScan() override { record("startDuplicateScan", ""); }
    void sendDuplicatesToSuggestions() override { record("sendDuplicatesToSuggestions", ""); }
    void applyKnowledgeRefiner() override { record("applyKnowledgeRefiner", ""); }

    static std::string text(NodeID id) { return "#" + std::to_string(id.rawValue); }

private:
    void record(const std::string& name, const std::string& argument) {
        // `onCall` gets a reference to this new entry, which holds only until `calls` grows or is
        // cleared: a callback that sets off another action must copy the text first.
        calls.push_back(name + "(" + argument + ")");
        if (onCall)
            onCall(calls.back());
    }

    // Not owned: the explorer must outlive this object.
    ExplorerController& explorer_;
};

} // namespace sorvik::testing
