// What the explorer's screens work with besides their own controller: the scan on screen, the
// settings that decide sizes, the cleanup review, the desktop's file manager and the model's
// cross-controller actions. References only: the application model owns them all for the whole run.
#pragma once

#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Explorer/ScanStateNote.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanTreeReader.hpp"

#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sorvik {

struct ExplorerContext {
    ExplorerController& explorer;
    ScanController& scan;
    SettingsStore& settings;
    CleanupController& cleanup;
    WorkspaceActions& workspace;
    AppActions& actions;

    // Focuses the folder the way every screen does, with the current tree, size mode and revision;
    // anything but a container of the tree is ignored.
    void focus(NodeID id) const {
        explorer.focus(id, scan.tree(), settings.settings().sizeMode, scan.treeRevision());
    }
    void goUp() const { explorer.goUp(scan.tree(), settings.settings().sizeMode, scan.treeRevision()); }
    // What to say of a node the scan did not read whole, or of a folder holding one, with the
    // reason the scan met; none for a node read whole with all that it holds.
    std::optional<ScanStateNote> stateNote(const FileNode& node) const {
        if (ScanStateNote::applies(node.scanState))
            return ScanStateNote::of(node, scan.issues());
        return holding(node.id);
    }
    std::optional<ScanStateNote> stateNote(NodeID id, ScanState state) const {
        if (!ScanStateNote::applies(state))
            return holding(id);
        return ScanStateNote::of(state, pathOf(id), scan.issues());
    }
    // The note of a folder read whole with a part below it that was not; none for any other node.
    std::optional<ScanStateNote> holding(NodeID id) const {
        const auto below = scan.unreadParts().below(id);
        if (!below)
            return std::nullopt;
        return ScanStateNote::holding(below->state, pathOf(below->node), scan.issues());
    }
    std::string pathOf(NodeID id) const {
        const auto& tree = scan.tree();
        const auto path = tree ? tree->path(id) : std::nullopt;
        return path.value_or(std::string());
    }
    // The nodes among `ids` whose paths the cleanup review holds, their paths read in one hold of
    // the tree's lock, and none read while the review is empty: a scan inserting listings waits
    // while it is held.
    std::unordered_set<NodeID> inReview(std::span<const NodeID> ids) const {
        const auto& tree = scan.tree();
        if (!tree || cleanup.requests().empty() || ids.empty())
            return {};
        const auto paths = tree->read([&](const ScanTreeReader& reader) {
            std::vector<std::pair<NodeID, std::string>> found;
            for (const auto id : ids)
                if (reader.contains(id))
                    found.emplace_back(id, reader.path(id));
            return found;
        });
        std::unordered_set<NodeID> held;
        for (const auto& [id, path] : paths)
            if (cleanup.containsPath(path))
                held.insert(id);
        return held;
    }
};

} // namespace sorvik
