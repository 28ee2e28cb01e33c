// Scans of real fixture trees for the scan-engine tests, and the independent walk their totals are
// compared with.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/IssueCollector.hpp"
#include "SorvikScanner/RawEntry.hpp"
#include "SorvikScanner/ScanEngine.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sorvik::testing {

struct ScanResult {
    std::unique_ptr<ScanTree> tree;
    std::unique_ptr<IssueCollector> issues;
    std::int64_t listedDirectories = 0;
};

inline ScanConfiguration configuration(std::string home, std::int64_t threads = 4,
                                       std::int64_t threshold = 0) {
    ScanConfiguration result;
    result.maximumConcurrency = threads;
    result.retentionThreshold = threshold;
    result.homeDirectory = std::move(home);
    return result;
}

inline ScanWorkItem rootItem(const ClassificationEngine& classifier, const std::string& root,
                             const FileEnumerator& enumerator, Date now) {
    return AncestorContextResolver(classifier, enumerator)
        .rootContext(root, now)
        .workItem(classifier, PathUtilities::normalize(root));
}

// Scans the root into a new tree with the classifier, as the scan coordinator does.
inline ScanResult scan(const std::string& root, const ScanConfiguration& options,
                       const ClassificationEngine& classifier, const FileEnumerator& enumerator, Date now) {
    auto item = rootItem(classifier, root, enumerator, now);
    ScanResult result;
    const auto examined = RawEntry::atPath(PathUtilities::normalize(root));
    result.tree =
        std::make_unique<ScanTree>(root, item.classification, 0, examined ? examined->allocatedSize : 0);
    result.issues = std::make_unique<IssueCollector>(IssueCollector::defaultSamplesPerKind);
    ScanEngine engine(*result.tree, classifier, options, enumerator, *result.issues, now);
    engine.run({std::move(item)});
    result.listedDirectories = engine.listedDirectories();
    return result;
}

// Scans the root with the built-in rules.
inline ScanResult scan(const std::string& root, const ScanConfiguration& options,
                       const FileEnumerator& enumerator = BulkFileEnumerator(), Date now = Date::now()) {
    return scan(root, options, ClassificationEngine(options.homeDirectory, RuleCatalog::builtIn()),
                enumerator, now);
}

struct Totals {
    std::int64_t logical = 0;
    std::int64_t allocated = 0;
    std::int64_t files = 0;
    std::int64_t directories = 0;
    friend bool operator==(const Totals&, const Totals&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Totals& totals) {
    return out << "{" << totals.logical << " B, " << totals.allocated << " B on disk, " << totals.files
               << " files, " << totals.directories << " folders}";
}

// The totals of every folder the walk enters, by path, computed with lstat alone: links are not
// followed, files of several links count once (the walk assumes all links of a file lie in one
// folder), every folder entered holds its own blocks as du counts them, and folders in `notEntered`
// are counted as folders but add no bytes.
class IndependentWalk {
public:
    explicit IndependentWalk(const std::string& root, std::set<std::string> notEntered = {})
        : notEntered_(std::move(notEntered)) {
        walk(root);
    }
    const std::map<std::string, Totals>& folders() const { return folders_; }

private:
    Totals walk(const std::string& folder) {
        Totals sum;
        struct stat own {};
        if (::lstat(folder.c_str(), &own) != 0)
            throw std::runtime_error("cannot examine " + folder);
        sum.allocated = own.st_blocks * 512;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            struct stat status {};
            if (::lstat(item.path().c_str(), &status) != 0)
                throw std::runtime_error("cannot examine " + item.path().string());
            if (S_ISDIR(status.st_mode)) {
                ++sum.directories;
                if (notEntered_.contains(item.path().string()))
                    continue;
                const auto inner = walk(item.path().string());
                sum.logical += inner.logical;
                sum.allocated += inner.allocated;
                sum.files += inner.files;
                sum.directories += inner.directories;
                continue;
            }
            ++sum.files;
            if (S_ISREG(status.st_mode) && status.st_nlink > 1 && !seen_.insert(status.st_ino).second)
                continue;
            sum.logical += status.st_size;
            sum.allocated += status.st_blocks * 512;
        }
        folders_[folder] = sum;
        return sum;
    }
    std::set<std::string> notEntered_;
    std::set<std::uint64_t> seen_;
    std::map<std::string, Totals> folders_;
};

// The totals of every folder node of the tree, by path.
inline std::map<std::string, Totals> folderTotals(const ScanTree& tree) {
    const auto rows = tree.allPersistedNodes();
    return tree.read([&](const ScanTreeReader& reader) {
        std::map<std::string, Totals> folders;
        for (const auto& row : rows)
            if (row.flags.contains(NodeFlags::directory) && isFinished(row.state) &&
                row.state != ScanState::skipped && row.state != ScanState::inaccessible)
                folders[reader.path(NodeID(row.id))] = {row.logicalSize, row.allocatedSize, row.fileCount,
                                                        row.directoryCount};
        return folders;
    });
}

// The node at the path, which must exist.
inline PersistedNode nodeAt(const ScanTree& tree, const std::string& path) {
    const auto id = tree.nodeIDForPath(path);
    if (!id)
        throw std::runtime_error("no node at " + path);
    return tree.allPersistedNodes()[id->rawValue];
}

inline std::vector<ScanIssue> issuesOf(const IssueCollector& issues, ScanIssue::Kind kind) {
    std::vector<ScanIssue> found;
    for (const auto& issue : issues.allSamples())
        if (issue.kind == kind)
            found.push_back(issue);
    return found;
}

} // namespace sorvik::testing
