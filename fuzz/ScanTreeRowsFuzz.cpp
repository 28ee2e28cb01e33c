// The scan tree rebuilt from stored rows (read here from their JSON form): any rows are refused
// with a ScanTreeError or give a tree in which every node's path lies inside the scan root, and
// which takes removals and rescans. Handed over in runs, the rows make the same tree or refusal.
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/PersistedNode.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeError.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace sorvik;

constexpr std::string_view root = "/scan/root";

// Inside the root, and no component that would lead anywhere else or cut the path short.
bool staysInside(std::string_view path) {
    if (!path.starts_with(root) || path.find('\0') != std::string_view::npos)
        return false;
    auto rest = path.substr(root.size());
    if (rest.empty())
        return true;
    if (rest.front() != '/')
        return false;
    while (!rest.empty()) {
        rest.remove_prefix(1);
        const auto component = rest.substr(0, rest.find('/'));
        if (component.empty() || component == "." || component == "..")
            return false;
        rest.remove_prefix(component.size());
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<PersistedNode> rows;
    try {
        rows = json::decode<std::vector<PersistedNode>>(json::parse(fuzz::text(data, size)));
    } catch (const DecodingError&) {
        return 0;
    }
    // The same rows handed over in runs, some of them empty, make the same tree or the same refusal.
    const auto run = size % 7 + 1;
    std::optional<std::string> refusedInRuns;
    std::optional<std::size_t> nodesInRuns;
    try {
        nodesInRuns = ScanTree(root, [&](const ScanTree::RowRuns& attach) {
                          for (std::size_t first = 0; first < rows.size(); first += run) {
                              attach(std::span(rows).subspan(first, std::min(run, rows.size() - first)));
                              attach({});
                          }
                      }).nodeCount();
    } catch (const ScanTreeError& error) {
        refusedInRuns = error.message();
    }
    std::optional<ScanTree> tree;
    try {
        tree.emplace(root, rows);
    } catch (const ScanTreeError& error) {
        fuzz::require(refusedInRuns == error.message(), "runs are refused as the whole rows are");
        return 0;
    }
    fuzz::require(nodesInRuns == tree->nodeCount(), "runs make the tree the whole rows make");
    fuzz::require(tree->nodeCount() == rows.size(), "every row becomes a node");
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        const auto path = tree->path(NodeID(i));
        fuzz::require(path && staysInside(*path), "every path lies inside the scan root");
        tree->children(NodeID(i));
    }
    tree->search("a", 10);
    tree->categoryAggregates();
    for (std::uint32_t i = 1; i < rows.size(); i += 2)
        tree->reopenDirectory(NodeID(i)) || (tree->removeNode(NodeID(i)), true);
    tree->drainDirtyNodes();
    return 0;
}
