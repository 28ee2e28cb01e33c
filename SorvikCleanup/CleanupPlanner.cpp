#include "SorvikCleanup/CleanupPlanner.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

namespace sorvik {

namespace {

// Compares with a lower-case ASCII name in any letter case. The Trash names are made of letters that
// no other letter lower-cases to, so this finds what a Unicode lower-casing would.
bool sameLetters(std::string_view name, std::string_view lower) {
    return name.size() == lower.size() &&
           std::equal(name.begin(), name.end(), lower.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// A freedesktop Trash folder: ".Trash" or ".Trash-<uid>" in any letter case.
bool isTrashFolderName(std::string_view name) {
    constexpr std::string_view trash = ".trash";
    if (name.size() < trash.size() || !sameLetters(name.substr(0, trash.size()), trash))
        return false;
    const auto rest = name.substr(trash.size());
    return rest.empty() ||
           (rest.size() > 1 && rest.front() == '-' &&
            std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

std::vector<std::string> defaultTrashLocations() {
    const auto files = SystemPaths::trashFolderURL();
    const auto home = files.substr(0, files.size() - PathUtilities::lastComponent(files).size());
    return {PathUtilities::normalize(home), "/.Trashes"};
}

std::vector<std::string> normalizedAll(std::vector<std::string> paths) {
    for (auto& path : paths)
        path = PathUtilities::normalize(path);
    return paths;
}

// A planned copy of a duplicate, or one that moves because its folder is planned.
struct MovingCopy {
    const CleanupRequestItem* request;
    std::size_t plannedIndex; // its own planned item, or the folder that carries it
    bool isPlannedItself;
};

// The copy whose file was modified earliest; a missing date counts as the most distant future and
// a tie keeps the earlier copy.
const MovingCopy* oldestCopy(const std::vector<MovingCopy>& copies, bool plannedItself) {
    const MovingCopy* oldest = nullptr;
    for (const auto& copy : copies) {
        if (copy.isPlannedItself != plannedItself)
            continue;
        const auto& date = copy.request->candidate().modifiedAt();
        const auto& best = oldest ? oldest->request->candidate().modifiedAt() : std::nullopt;
        if (!oldest || (date && (!best || *date < *best)))
            oldest = &copy;
    }
    return oldest;
}

// The planned items by path, and the folder among them that holds a path. The views point into the
// requests' paths.
class PlannedPaths {
public:
    explicit PlannedPaths(std::size_t capacity) { byPath_.reserve(capacity); }

    void add(std::string_view path, std::size_t index) {
        byPath_.emplace(path, index);
        if (lengths_.size() <= path.size())
            lengths_.resize(path.size() + 1, false);
        lengths_[path.size()] = true;
    }

    // Looked up by the path's ancestors, of the lengths some planned path has. At most one ancestor
    // is planned: anything inside a planned folder is covered by it rather than planned itself.
    std::optional<std::size_t> covering(std::string_view path) const {
        if (path == "/")
            return std::nullopt;
        if (const auto root = byPath_.find("/"); root != byPath_.end())
            return root->second;
        for (auto slash = path.find('/', 1); slash != std::string_view::npos && slash < lengths_.size();
             slash = path.find('/', slash + 1))
            if (lengths_[slash])
                if (const auto found = byPath_.find(path.substr(0, slash)); found != byPath_.end())
                    return found->second;
        return std::nullopt;
    }

private:
    std::unordered_map<std::string_view, std::size_t> byPath_;
    std::vector<bool> lengths_;
};

} // namespace

CleanupPlanner::CleanupPlanner(ProtectedPathPolicy policy,
                               std::shared_ptr<const CleanupFileSystem> fileSystem,
                               std::optional<std::vector<std::string>> trashLocations)
    : policy_(std::move(policy)), fileSystem_(std::move(fileSystem)),
      trashLocations_(normalizedAll(trashLocations ? std::move(*trashLocations) : defaultTrashLocations())) {}

std::optional<CleanupSkipReason> CleanupPlanner::skipReason(const CleanupRequestItem& request,
                                                            bool confirmed) const {
    if (auto reason = skipWithoutDisk(request, confirmed))
        return reason;
    FolderFacts folders;
    if (auto reason = checkFoldersOnTheWay(request, folders))
        return reason;
    return skipForFacts(request, fileSystem_->facts(request.path()));
}

std::optional<CleanupSkipReason> CleanupPlanner::skipWithoutDisk(const CleanupRequestItem& request,
                                                                 bool confirmed) const {
    using Case = CleanupSkipReason::Case;
    const auto& candidate = request.candidate();
    const auto& path = request.path();
    if (candidate.kind() == NodeKind::smallItems)
        return Case::notAnItem;
    if (path == request.scanRootPath() || path == "/")
        return Case::scanRoot;
    const auto verdict = policy_.evaluate(path);
    if (verdict && verdict->floor == SafetyLevel::protected_)
        return CleanupSkipReason::protectedLocation(verdict->explanation);
    const auto& classification = candidate.classification();
    if (classification.safetyLevel() == SafetyLevel::protected_ ||
        classification.recommendedAction() == RecommendedAction::protected_)
        return Case::protectedClassification;
    if (!confirmed && ((verdict && verdict->floor == SafetyLevel::highRisk) ||
                       classification.safetyLevel() == SafetyLevel::highRisk))
        return Case::highRiskNotConfirmed;
    if (isInTrash(path))
        return Case::alreadyInTrash;
    // Inside the scan root by bytes, and not the root in another letter case.
    if (!PathUtilities::isInsideExactly(path, request.scanRootPath()) ||
        text::equalsIgnoringCase(path, request.scanRootPath()))
        return Case::outsideScanScope;
    return std::nullopt;
}

std::optional<CleanupSkipReason> CleanupPlanner::skipForFacts(const CleanupRequestItem& request,
                                                              const FileSystemFacts& facts) {
    using Case = CleanupSkipReason::Case;
    if (!facts.exists)
        return Case::notFound;
    if (!facts.isAccessible)
        return Case::notAccessible;
    if (!isScannedItem(request, facts))
        return Case::changedSinceScan;
    if (facts.isLocked)
        return Case::locked;
    return std::nullopt;
}

CleanupPlanner::Check CleanupPlanner::check(const CleanupRequestItem& request, bool confirmed,
                                            FolderFacts& folders) const {
    const auto& path = request.path();
    Check checked;
    checked.length = text::graphemeCount(path);
    checked.ascii = text::isAscii(path);
    checked.reason = skipWithoutDisk(request, confirmed);
    if (!checked.reason)
        checked.reason = checkFoldersOnTheWay(request, folders);
    if (!checked.reason)
        checked.reason = skipForFacts(request, fileSystem_->facts(path));
    if (!checked.reason)
        checked.warnings = warnings(request);
    return checked;
}

void CleanupPlanner::checkEach(const std::vector<Entry*>& entries) const {
    // Below this many requests a thread costs more than it saves.
    constexpr std::size_t requestsPerThread = 512;
    constexpr std::size_t mostThreads = 4;
    const auto checkShare = [&](std::size_t begin, std::size_t end) {
        // Each thread reads a folder once; the items of a review share most of their folders.
        FolderFacts folders;
        for (auto index = begin; index < end; ++index) {
            auto& entry = *entries[index];
            entry.check = checkOrKeep(entry.request, entry.confirmed, folders);
        }
    };
    const auto threads = std::clamp<std::size_t>(
        std::min<std::size_t>(entries.size() / requestsPerThread, std::thread::hardware_concurrency()), 1,
        mostThreads);
    const auto share = (entries.size() + threads - 1) / threads;
    // What a helper throws is thrown again here once every helper is done, never out of its thread.
    std::vector<std::exception_ptr> failures(threads);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t thread = 1; thread < threads; ++thread)
            helpers.emplace_back([&, thread] {
                try {
                    checkShare(thread * share, std::min(entries.size(), (thread + 1) * share));
                } catch (...) {
                    failures[thread] = std::current_exception();
                }
            });
        try {
            checkShare(0, std::min(entries.size(), share));
        } catch (...) {
            failures[0] = std::current_exception();
        }
    }
    for (const auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

CleanupPlanner::Check CleanupPlanner::checkOrKeep(const CleanupRequestItem& request, bool confirmed,
                                                  FolderFacts& folders) const {
    try {
        return check(request, confirmed, folders);
    } catch (...) {
        // What was thrown may name the item's path, which the log never holds.
        SorvikLog::cleanup.error("An item of the review could not be checked; it stays where it is");
    }
    // Placed where its check would place it, as the plan's order depends on the path alone.
    Check kept;
    kept.ascii = text::isAscii(request.path());
    try {
        kept.length = text::graphemeCount(request.path());
    } catch (...) {
        kept.length = request.path().size();
    }
    kept.reason = CleanupSkipReason::Case::checkFailed;
    return kept;
}

void CleanupPlanner::update(CleanupCheckCache& cache, const std::vector<CleanupRequestItem>& requests,
                            const std::set<std::string>& confirmedIDs) const {
    // The first request of each path; a second one with the same path is checked anew each time.
    std::unordered_map<std::string_view, std::size_t> positions;
    positions.reserve(requests.size());
    for (std::size_t index = 0; index < requests.size(); ++index)
        positions.emplace(requests[index].path(), index);
    std::vector<bool> placed(requests.size(), false);
    std::vector<Entry> kept;
    kept.reserve(requests.size());
    std::vector<std::size_t> stale;
    // The cached entries stay in their order: the order depends on the path alone.
    for (auto& entry : cache.entries_) {
        const auto found = positions.find(entry.request.path());
        if (found == positions.end() || placed[found->second])
            continue;
        placed[found->second] = true;
        const auto& request = requests[found->second];
        const bool confirmed = confirmedIDs.contains(request.id());
        // A check that failed is made again.
        const bool failed = entry.check.reason && entry.check.reason->which() == CleanupSkipReason::Case::checkFailed;
        if (!(entry.request == request) || entry.confirmed != confirmed || failed)
            stale.push_back(kept.size());
        kept.push_back(Entry{request, confirmed, std::move(entry.check)});
    }
    std::vector<Entry> added;
    for (std::size_t index = 0; index < requests.size(); ++index)
        if (!placed[index])
            added.push_back(Entry{requests[index], confirmedIDs.contains(requests[index].id()), {}});

    std::vector<Entry*> unchecked;
    unchecked.reserve(stale.size() + added.size());
    for (const auto index : stale)
        unchecked.push_back(&kept[index]);
    for (auto& entry : added)
        unchecked.push_back(&entry);
    try {
        checkEach(unchecked);
    } catch (...) {
        // The kept checks were moved out of the cache: the next plan checks every item again.
        cache.clear();
        throw;
    }

    cache.entries_ = inOrder(std::move(kept), std::move(added));
}

std::vector<CleanupPlanner::Entry> CleanupPlanner::inOrder(std::vector<Entry> kept,
                                                           std::vector<Entry> added) {
    // Two ASCII paths compare by their bytes.
    const auto shortestFirst = [](const Entry& a, const Entry& b) {
        if (a.check.length != b.check.length)
            return a.check.length < b.check.length;
        const auto& x = a.request.path();
        const auto& y = b.request.path();
        return a.check.ascii && b.check.ascii ? x < y : text::canonicalLess(x, y);
    };
    // Positions are sorted rather than the entries, which are large to move.
    std::vector<std::size_t> order(added.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return shortestFirst(added[a], added[b]); });
    // Each new entry goes after the kept ones it does not precede, found by halving: a change of a
    // few items compares a few paths, not every one.
    std::vector<Entry> entries;
    entries.reserve(kept.size() + added.size());
    auto from = kept.begin();
    for (const auto index : order) {
        auto& entry = added[index];
        const auto to = std::upper_bound(from, kept.end(), entry, shortestFirst);
        std::move(from, to, std::back_inserter(entries));
        entries.push_back(std::move(entry));
        from = to;
    }
    std::move(from, kept.end(), std::back_inserter(entries));
    return entries;
}

bool CleanupPlanner::isScannedItem(const CleanupRequestItem& request, const FileSystemFacts& facts) {
    const auto& expected = request.expectedFileIdentifier();
    if (!expected || *expected == 0)
        return true;
    if (facts.fileIdentifier != expected)
        return false;
    // A file system that reuses an inode at once gives a file made since the scan the same number;
    // its birth time tells them apart. Both are the same double when they are the same moment.
    const auto& born = request.expectedBirthTime();
    return !born || !facts.birthTime || std::abs(born->secondsSince(*facts.birthTime)) < 1e-6;
}

bool CleanupPlanner::isInTrash(const std::string& path) const {
    if (std::any_of(trashLocations_.begin(), trashLocations_.end(),
                    [&](const std::string& trash) { return PathUtilities::isInside(path, trash); }))
        return true;
    // Any Trash folder on the way, and anything below a ".Trashes" folder.
    std::string_view rest(path);
    while (!rest.empty()) {
        rest.remove_prefix(rest.starts_with('/') ? 1 : 0);
        const auto end = std::min(rest.find('/'), rest.size());
        const auto name = rest.substr(0, end);
        if (isTrashFolderName(name) || (end < rest.size() && sameLetters(name, ".trashes")))
            return true;
        rest.remove_prefix(end);
    }
    return false;
}

std::optional<CleanupSkipReason> CleanupPlanner::checkFoldersOnTheWay(const CleanupRequestItem& request,
                                                                      FolderFacts& folders) const {
    using Case = CleanupSkipReason::Case;
    // The item lies strictly inside the root, so each folder below the root is a prefix of its path.
    const std::string_view path = request.path();
    const auto& root = request.scanRootPath();
    const auto below = root == "/" ? 1 : root.size() + 1;
    for (auto slash = path.find('/', below); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const auto folder = path.substr(0, slash);
        auto known = folders.find(folder);
        if (known == folders.end())
            known = folders.emplace(folder, fileSystem_->facts(std::string(folder))).first;
        const auto& facts = known->second;
        if (!facts.exists)
            return Case::notFound;
        if (!facts.isAccessible)
            return Case::notAccessible;
        if (facts.isSymbolicLink || !facts.isDirectory)
            return Case::symbolicLinkInPath;
    }
    return std::nullopt;
}

std::vector<std::string> CleanupPlanner::warnings(const CleanupRequestItem& request) const {
    const auto& candidate = request.candidate();
    std::vector<std::string> warnings;
    if (candidate.appearsActivelyUsed())
        warnings.push_back(L10n::string(
            "warning.active",
            "Changed recently \u2014 it may be in use. Quit the app or tool that uses it first."));
    if (candidate.safetyLevel() > SafetyLevel::lowRisk)
        warnings.push_back(L10n::format("warning.review", "%@: check that you no longer need it.",
                                        {FormatArgument(title(candidate.safetyLevel()))}));
    if (candidate.classification().holdsCredentials())
        warnings.push_back(L10n::string("warning.sensitive",
                                        "It holds saved passwords, keys or other "
                                        "credentials, which would go to the Trash with it."));
    if (candidate.kind() == NodeKind::symbolicLink)
        warnings.push_back(L10n::string("warning.symlink",
                                        "Only the link is moved; the item it points to stays where it is."));
    return warnings;
}

CleanupPlan CleanupPlanner::plan(const std::vector<CleanupRequestItem>& requests,
                                 const std::set<std::string>& confirmedIDs) const {
    CleanupCheckCache cache;
    return plan(requests, confirmedIDs, cache);
}

CleanupPlan CleanupPlanner::plan(const std::vector<CleanupRequestItem>& requests,
                                 const std::set<std::string>& confirmedIDs, CleanupCheckCache& cache) const {
    update(cache, requests, confirmedIDs);

    std::vector<PlannedCleanupItem> planned;
    std::vector<SkippedCleanupItem> skipped;
    planned.reserve(requests.size());
    std::vector<std::string> groupOrder;
    std::map<std::string, std::vector<MovingCopy>> copiesByGroup;
    const auto addCopy = [&](const CleanupRequestItem& request, std::size_t plannedIndex, bool itself) {
        const auto& group = request.duplicateGroupID();
        if (!group)
            return;
        auto& copies = copiesByGroup[*group];
        if (copies.empty())
            groupOrder.push_back(*group);
        copies.push_back(MovingCopy{&request, plannedIndex, itself});
    };

    PlannedPaths plannedPaths(requests.size());
    for (const auto& entry : cache.entries_) {
        const auto& request = entry.request;
        if (const auto covering = plannedPaths.covering(request.path())) {
            skipped.push_back(SkippedCleanupItem{
                request, CleanupSkipReason::coveredBySelectedFolder(
                             std::string(PathUtilities::lastComponent(planned[*covering].request.path())))});
            // It moves with its folder, so it counts as moving when one copy has to stay.
            addCopy(request, *covering, false);
            continue;
        }
        if (entry.check.reason) {
            skipped.push_back(SkippedCleanupItem{request, *entry.check.reason});
            continue;
        }
        planned.push_back(PlannedCleanupItem{request, entry.check.warnings});
        plannedPaths.add(request.path(), planned.size() - 1);
        addCopy(request, planned.size() - 1, true);
    }

    // Keep one copy of every duplicate whose copies would all move. The kept copy is a planned one
    // when there is one; when every moving copy sits in a selected folder, that folder stays.
    std::vector<bool> kept(planned.size(), false);
    for (const auto& group : groupOrder) {
        std::vector<MovingCopy> moving;
        for (const auto& copy : copiesByGroup[group])
            if (!kept[copy.plannedIndex])
                moving.push_back(copy);
        if (moving.empty())
            continue;
        const auto& count = moving.front().request->duplicateCopyCount();
        if (!count || static_cast<std::int64_t>(moving.size()) < *count)
            continue;
        const auto* keep = oldestCopy(moving, true);
        if (!keep)
            keep = oldestCopy(moving, false);
        kept[keep->plannedIndex] = true;
        skipped.push_back(SkippedCleanupItem{planned[keep->plannedIndex].request,
                                             CleanupSkipReason::Case::lastCopyOfDuplicate});
    }

    // Largest first. The positions are sorted rather than the items, which are large to move.
    std::vector<std::size_t> order;
    order.reserve(planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i)
        if (!kept[i])
            order.push_back(i);
    const auto bytes = [&](std::size_t i) { return planned[i].request.candidate().allocatedBytes(); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bytes(a) > bytes(b); });
    CleanupPlan plan;
    plan.items.reserve(order.size());
    for (const auto i : order)
        plan.items.push_back(std::move(planned[i]));
    plan.skipped = std::move(skipped);
    return plan;
}

} // namespace sorvik
