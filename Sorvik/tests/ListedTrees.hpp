// Scan trees for the explorer and inspector tests, listed folder by folder as a scan lists them,
// each entry with the sizes and the compact classification the test gives it, so that a test can
// set up stale, inherited or rule-less classifications exactly.
#pragma once

#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/DirectoryListing.hpp"
#include "SorvikCore/ScanTree.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvik::testing {

inline constexpr std::string_view listedRoot = "/Users/ann";
// The date entries carry unless the test gives another (seconds since 2001).
inline constexpr double listedAt = 790'000'000;

struct ListedItem {
    std::string path;      // below the root; a folder's ends in "/"
    std::int64_t size = 0; // of a file, logical
    CompactClassification classification = CompactClassification::unclassified;
    std::optional<std::int64_t> allocated{}; // of a file; its logical size when none
    std::int64_t smallItems = 0;             // of a folder: that many files folded into one group
    bool listed = true;                      // of a folder: false leaves it pending, as in a running scan
    double modified = listedAt;              // seconds since 2001
};

inline CompactClassification ruled(std::uint16_t rule, FileCategory category, SafetyLevel safety,
                                   ClassificationTraits traits = ClassificationTraits::matchedRule) {
    return {rule, category, safety, 90, traits};
}

// Builds the tree from items in any order; folders that are only implied are unclassified. Within
// a folder, entries are listed in the order they were first named.
class ListedTreeBuilder {
public:
    explicit ListedTreeBuilder(std::vector<ListedItem> items,
                               CompactClassification rootClassification = CompactClassification::unclassified)
        : rootClassification_(rootClassification) {
        folders_[""];
        for (auto& item : items)
            add(std::move(item));
    }

    std::shared_ptr<ScanTree> build() const {
        auto tree = std::make_shared<ScanTree>(listedRoot, rootClassification_, listedAt);
        list(*tree, NodeID::root, "");
        return tree;
    }

private:
    struct Entry {
        std::string name;
        bool folder = false;
        std::int64_t size = 0;
        std::int64_t allocated = 0;
        double modified = listedAt;
        CompactClassification classification = CompactClassification::unclassified;
    };
    struct Folder {
        std::vector<Entry> entries;
        std::int64_t group = 0;
        bool listed = true;
    };

    static std::pair<std::string, std::string> split(const std::string& path) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            return {"", path};
        return {path.substr(0, slash), path.substr(slash + 1)};
    }

    Entry& entry(const std::string& path, bool folder) {
        const auto [parent, name] = split(path);
        if (!parent.empty())
            entry(parent, true);
        auto& entries = folders_[parent].entries;
        for (auto& existing : entries)
            if (existing.name == name)
                return existing;
        if (folder)
            folders_[path];
        entries.push_back({.name = name, .folder = folder});
        return entries.back();
    }

    void add(ListedItem item) {
        const bool folder = item.path.ends_with('/');
        if (folder)
            item.path.pop_back();
        auto& made = entry(item.path, folder);
        made.classification = item.classification;
        made.modified = item.modified;
        if (folder) {
            folders_[item.path].group = item.smallItems;
            folders_[item.path].listed = item.listed;
            return;
        }
        made.size = item.size;
        made.allocated = item.allocated.value_or(item.size);
    }

    void list(ScanTree& tree, NodeID id, const std::string& relative) const {
        const auto& folder = folders_.at(relative);
        if (!folder.listed)
            return;
        DirectoryListing listing;
        listing.directory = id;
        for (const auto& made : folder.entries) {
            NodeInsertion insertion;
            insertion.name = made.name;
            insertion.flags = made.folder ? NodeFlags::directory : NodeFlags{};
            insertion.state = made.folder ? ScanState::pending : ScanState::complete;
            insertion.logicalSize = made.size;
            insertion.allocatedSize = made.allocated;
            insertion.modified = made.modified;
            insertion.classification = made.classification;
            listing.entries.push_back(insertion);
        }
        if (folder.group > 0)
            listing.smallItems.push_back({.count = folder.group,
                                          .logicalSize = folder.group * 100,
                                          .allocatedSize = folder.group * 4096,
                                          .newestModified = listedAt,
                                          .classification = CompactClassification::unclassified});
        const auto ids = tree.insertListing(listing);
        for (std::size_t i = 0; i < folder.entries.size(); ++i)
            if (folder.entries[i].folder)
                list(tree, ids[i],
                     relative.empty() ? folder.entries[i].name : relative + "/" + folder.entries[i].name);
    }

    CompactClassification rootClassification_;
    std::map<std::string, Folder> folders_;
};

inline std::shared_ptr<ScanTree> listedTree(std::vector<ListedItem> items) {
    return ListedTreeBuilder(std::move(items)).build();
}

// The node at the path below the root; "" is the root.
inline NodeID nodeAt(const ScanTree& tree, std::string_view relative) {
    const auto path =
        relative.empty() ? std::string(listedRoot) : std::string(listedRoot) + "/" + std::string(relative);
    const auto id = tree.nodeIDForPath(path);
    if (!id)
        throw std::invalid_argument("no node at " + path);
    return *id;
}

} // namespace sorvik::testing
