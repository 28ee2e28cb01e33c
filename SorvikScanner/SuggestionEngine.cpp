/*
 * Turns stored classifications into cleanup candidates in two stages. Inside the tree's read
 * block, a depth-first walk turns nodes into proposals with a hint, which are sorted by allocated
 * size, cut to the maximum and copied into snapshots. Outside it, each snapshot is classified in
 * full, and the hint together with that verdict decides its group or drops it. The full verdict
 * may disagree with the stored one, so safety and category are tested again in the second stage. A
 * separate sum over candidates avoids counting nested paths twice.
 */
#include "SorvikScanner/SuggestionEngine.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace sorvik {

namespace {

using Hint = SuggestionEngine::Hint;

struct Proposal {
    NodeID id;
    Hint hint;
};

// Fallback matches do not count, so a folder with nothing but fallback matches below it can still
// be proposed whole as unknown.
bool hasOwnRule(CompactClassification compact) {
    return compact.ruleIndex != 0 && compact.traits.contains(ClassificationTraits::matchedRule) &&
           !compact.traits.contains(ClassificationTraits::fallback);
}

// Folders with a node below them that a real rule of its own classified; one descending pass is
// enough because every parent has a smaller id than its children.
std::vector<bool> foldersWithRuleBelow(const ScanTreeReader& reader) {
    std::vector<bool> marked(reader.nodeCount(), false);
    // The test runs before the decrement, so with 3 nodes the body sees slots 2 and 1; the root,
    // slot 0, is left out because it has no parent to mark.
    for (auto slot = static_cast<std::uint32_t>(reader.nodeCount()); slot-- > 1;) {
        const NodeID id(slot);
        const auto parent = reader.parent(id);
        // By the time a slot is reached, its children have already marked it. A removed node
        // passes nothing up, not even a mark it received from below.
        if (!reader.isRemoved(id) && parent && (hasOwnRule(reader.classification(id)) || marked[slot]))
            marked[parent->rawValue] = true;
    }
    return marked;
}

bool isReviewable(SafetyLevel safety) {
    return safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk ||
           safety == SafetyLevel::reviewRequired;
}

// The depth-first walk of the stored verdicts; proposals in the order they were made.
class ProposalWalk {
public:
    // The reader, catalogue and options are kept by reference, so they must outlive the walk.
    ProposalWalk(const ScanTreeReader& reader, const RuleCatalog& catalog, const SuggestionOptions& options)
        : reader_(reader), catalog_(catalog), options_(options), ruleBelow_(foldersWithRuleBelow(reader)) {}

    // Moves the proposals out at the end, so one object serves one run. An explicit stack replaces
    // recursion, so deep folders do not use up the call stack; siblings are visited in the reverse
    // of their listed order.
    std::vector<Proposal> run() {
        stack_.push_back({NodeID::root, false});
        while (!stack_.empty()) {
            const auto [id, insideLarge] = stack_.back();
            stack_.pop_back();
            visit(id, insideLarge);
        }
        return std::move(proposals_);
    }

private:
    struct Visit {
        NodeID id;
        bool insideLargeItem;
    };

    void visit(NodeID id, bool insideLarge) {
        const auto kind = reader_.flags(id).kind();
        // Returning without descending drops the whole subtree, so one folder under the minimum
        // size hides everything in it; a root under the minimum yields no proposals at all.
        if (reader_.isRemoved(id) || reader_.allocatedSize(id) < options_.minimumSize ||
            kind == NodeKind::symbolicLink || kind == NodeKind::smallItems)
            return;
        const auto compact = reader_.classification(id);
        // The root and protected nodes are never proposed themselves, but their contents are still
        // examined.
        if (id == NodeID::root || compact.safety == SafetyLevel::protected_)
            return descend(id, insideLarge);
        const auto* rule = compact.traits.contains(ClassificationTraits::matchedRule)
                               ? catalog_.rule(compact.ruleIndex)
                               : nullptr;
        if (rule)
            return visitRuled(id, insideLarge, compact, *rule);
        // A rule index that gave no usable rule above, or a protected path, is not the same as
        // unclassified: the node is passed over and only its contents are considered.
        if (compact.ruleIndex != 0 || compact.traits.contains(ClassificationTraits::protectedPath))
            return descend(id, insideLarge);
        visitUnclassified(id, insideLarge);
    }

    // Handles a node whose matched rule was found in the catalogue. The checks run in order: trash
    // ends the branch, a preference for children comes before any proposal of the folder, and only
    // then does the safety level decide.
    void visitRuled(NodeID id, bool insideLarge, CompactClassification compact,
                    const ClassificationRule& rule) {
        const bool directory = reader_.flags(id).contains(NodeFlags::directory);
        if (rule.category() == FileCategory::trash)
            return;
        if (rule.prefersChildrenAsCandidates() && directory)
            return descend(id, insideLarge);
        if (isReviewable(compact.safety)) {
            // An ignored item is not proposed, yet the scope test below still applies, so the
            // contents of an ignored container are walked.
            if (rule.action() != RecommendedAction::ignore)
                proposals_.push_back({id, Hint::cleanup});
            // Under a container rule both the folder and items inside it can be proposed;
            // reclaimableBytes keeps such overlaps from being added twice. For other scopes the
            // branch ends here.
            if (rule.scope() == RuleScope::container)
                descend(id, insideLarge);
            return;
        }
        if (compact.safety == SafetyLevel::highRisk) {
            // Only the outermost large high-risk item on a branch is proposed. With a threshold of
            // 100, a folder of 300 holding a high-risk folder of 200 gives one proposal, for the
            // 300. A folder matched by a fallback rule is not proposed, while a file matched by
            // one can be.
            if (reader_.allocatedSize(id) >= options_.largeImportantThreshold && !insideLarge &&
                (!directory || !rule.isFallback())) {
                proposals_.push_back({id, Hint::largeImportant});
                // Changes this call's copy only, so the mark reaches descendants but not siblings.
                // It suppresses further large-item hints, not cleanup or unknown ones.
                insideLarge = true;
            }
            if (rule.scope() != RuleScope::subtree)
                descend(id, insideLarge);
            return;
        }
        descend(id, insideLarge);
    }

    void visitUnclassified(NodeID id, bool insideLarge) {
        const auto size = reader_.allocatedSize(id);
        const auto kind = reader_.flags(id).kind();
        if (kind == NodeKind::file && size >= options_.unknownFileThreshold)
            return proposals_.push_back({id, Hint::unknown});
        // A folder with a real rule somewhere below is opened instead of proposed whole, so that
        // the classified part can be judged by itself. A folder proposed here is not descended
        // into.
        if (reader_.flags(id).contains(NodeFlags::directory) && size >= options_.unknownDirectoryThreshold &&
            !ruleBelow_[id.rawValue])
            return proposals_.push_back({id, Hint::unknown});
        descend(id, insideLarge);
    }

    void descend(NodeID id, bool insideLarge) {
        if (!reader_.flags(id).contains(NodeFlags::directory))
            return;
        for (const auto child : reader_.children(id))
            stack_.push_back({child, insideLarge});
    }

    const ScanTreeReader& reader_;
    const RuleCatalog& catalog_;
    const SuggestionOptions& options_;
    const std::vector<bool> ruleBelow_;
    std::vector<Visit> stack_;
    std::vector<Proposal> proposals_;
};

// Large and unknown hints fix the group whatever the full verdict says; only cleanup hints are
// sorted by it. No value means the item is dropped.
std::optional<SuggestionGroup> groupFor(Hint hint, const ClassificationResult& verdict,
                                        std::int64_t allocated, const SuggestionOptions& options) {
    switch (hint) {
    case Hint::largeImportant:
        return SuggestionGroup::largeButImportant;
    case Hint::unknown:
        return SuggestionGroup::unknownItems;
    case Hint::cleanup:
        break;
    }
    const auto safety = verdict.safetyLevel();
    if (verdict.recommendedAction() == RecommendedAction::ignore)
        return std::nullopt;
    // The walk gives cleanup hints only to reviewable levels, so this applies when the full
    // verdict is stricter than the stored one. The item then stays only if it is large enough.
    if (safety == SafetyLevel::highRisk)
        return allocated >= options.largeImportantThreshold
                   ? std::optional(SuggestionGroup::largeButImportant)
                   : std::nullopt;
    // Tested before the safety levels, so a developer artifact that is also safe lands here and
    // not under safe cleanup.
    if (rootCategory(verdict.category()) == FileCategory::developerArtifacts)
        return SuggestionGroup::developerArtifacts;
    if (safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk)
        return SuggestionGroup::safeCleanup;
    if (safety == SafetyLevel::reviewRequired)
        return SuggestionGroup::reviewRecommended;
    return SuggestionGroup::unknownItems;
}

// Whether the path is one of the counted paths or lies below one, byte for byte with the boundary at
// a "/", as PathUtilities::isInsideExactly decides it: the path's ancestors are looked up instead of
// every counted path compared.
bool isInsideCounted(std::string_view path, const std::unordered_set<std::string_view>& counted) {
    // The root needs its own test: for "/a" the loop below would try only the empty text before
    // the leading slash.
    if (counted.contains(path) || (path.starts_with('/') && counted.contains("/")))
        return true;
    // Each prefix ends just before a slash, which keeps the boundary exact: "/a/bc" looks up "/a"
    // but never "/a/b".
    for (auto slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        if (counted.contains(path.substr(0, slash)))
            return true;
    return false;
}

} // namespace

std::vector<SuggestionEngine::Snapshot> SuggestionEngine::snapshots(const ScanTreeReader& reader,
                                                                    const SuggestionOptions& options) const {
    // A tree with only a root has nothing to propose, since the walk never proposes the root.
    if (reader.nodeCount() < 2)
        return {};
    auto proposals = ProposalWalk(reader, builder_.classifier().catalog(), options).run();
    // Stable, so items of equal size keep the order in which the walk proposed them.
    std::stable_sort(proposals.begin(), proposals.end(), [&](const Proposal& a, const Proposal& b) {
        return reader.allocatedSize(a.id) > reader.allocatedSize(b.id);
    });
    // A negative maximum counts as zero. The cut comes before the full verdict, so items dropped
    // later are not replaced by smaller ones and the result can fall short of the maximum.
    proposals.resize(std::min(
        proposals.size(), static_cast<std::size_t>(std::max<std::int64_t>(0, options.maximumCandidates))));

    std::vector<Snapshot> taken;
    taken.reserve(proposals.size());
    for (const auto& [id, hint] : proposals) {
        auto context = builder_.context(id, reader);
        if (!context)
            continue;
        taken.push_back(
            {.id = id,
             .hint = hint,
             .context = std::move(*context),
             .compact = reader.classification(id),
             .url = reader.path(id),
             .name = std::string(reader.name(id)),
             .kind = reader.flags(id).kind(),
             .allocated = reader.allocatedSize(id),
             .logical = reader.logicalSize(id),
             .modified = reader.newestModified(id) ? reader.newestModified(id) : reader.modified(id),
             .accessed = reader.accessed(id)});
    }
    return taken;
}

std::vector<CleanupCandidate> SuggestionEngine::candidates(const ScanTree& tree,
                                                           const SuggestionOptions& options, Date now) const {
    // Only the snapshots are taken inside the read block; judging afterwards works on these copies
    // and does not touch the tree.
    const auto taken = tree.read([&](const ScanTreeReader& reader) { return snapshots(reader, options); });
    std::vector<CleanupCandidate> found;
    for (const auto& snapshot : taken)
        if (auto candidate = judge(snapshot, options, now))
            found.push_back(std::move(*candidate));
    return found;
}

std::optional<CleanupCandidate> SuggestionEngine::judge(const Snapshot& snapshot,
                                                        const SuggestionOptions& options, Date now) const {
    auto verdict = builder_.classifyContext(snapshot.context, snapshot.compact, inventory_.get(), now);
    // The walk saw only the stored classification, so an item that the full verdict finds
    // protected or in the trash is removed here.
    if (verdict.safetyLevel() == SafetyLevel::protected_ || verdict.category() == FileCategory::trash)
        return std::nullopt;
    const auto group = groupFor(snapshot.hint, verdict, snapshot.allocated, options);
    if (!group)
        return std::nullopt;
    // Read before the verdict is moved into the candidate below.
    const bool used = verdict.appearsActivelyUsed();
    return CleanupCandidate({.nodeID = snapshot.id,
                             .url = snapshot.url,
                             .name = snapshot.name,
                             .kind = snapshot.kind,
                             .allocatedBytes = snapshot.allocated,
                             .logicalBytes = snapshot.logical,
                             .classification = std::move(verdict),
                             .group = *group,
                             .modifiedAt = snapshot.modified,
                             .accessedAt = snapshot.accessed,
                             .appearsActivelyUsed = used,
                             .duplicateGroupID = std::nullopt});
}

// Takes non-null pointers in any order, and the same path may appear twice. With "/a/b" at 30
// bytes, "/a" at 100 and "/ab" at 5, the order becomes "/a", "/ab", "/a/b"; the last lies inside
// "/a" and is skipped, giving 105.
std::int64_t SuggestionEngine::reclaimableBytes(const std::vector<const CleanupCandidate*>& candidates) {
    // Shortest first, so that a folder is counted before anything inside it; each length is counted
    // once rather than at every comparison.
    std::vector<std::pair<std::size_t, const CleanupCandidate*>> ordered;
    ordered.reserve(candidates.size());
    for (const auto* candidate : candidates)
        ordered.emplace_back(text::graphemeCount(candidate->id()), candidate);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<std::string_view> counted;
    std::int64_t total = 0;
    for (const auto& [length, candidate] : ordered) {
        // "/Same" and "/same" are two items on Linux, each with its own bytes.
        if (isInsideCounted(candidate->id(), counted))
            continue;
        total += candidate->allocatedBytes();
        // The set holds views, not copies, so the ids must stay in place until the loop ends.
        counted.insert(candidate->id());
    }
    return total;
}

} // namespace sorvik
