// The locked queries of the tree: records of nodes, paths, lookup by path, name search and totals.
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace sorvik {

namespace {

// The tab is tested by itself because Unicode classes it as a control character, like the line
// feed, which is not matched. Other space separators are, such as the no-break space.
bool isSpaceOrTab(std::uint32_t c) {
    return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

// The query without spaces and tabs at its ends; line breaks stay.
std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    // `U8_NEXT` advances `next` past a whole code point and sets `c` negative for ill-formed
    // UTF-8, which ends the trimming. `start` follows once the character has proved blank, so a
    // kept character is never cut in two.
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isSpaceOrTab(static_cast<std::uint32_t>(c)))
            break;
        start = next;
    }
    std::int32_t end = length;
    // `start` bounds the walk back, so a text of blanks alone gives an empty view. For two spaces,
    // "ab" and one space, `start` stops at 2 and `end` at 4 of 5 bytes.
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isSpaceOrTab(static_cast<std::uint32_t>(c)))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Containment ignoring case and diacritics, with the query's key made once. Plain ASCII names, the
// great majority, are compared in place without building their key.
class NameMatcher {
public:
    explicit NameMatcher(std::string_view query) : key_(text::searchKey(query)) {}

    bool matches(std::string_view name) const {
        // Only the name's letters are lowered here, 'A' (65) to 'a' (97), so the key must already
        // be in lower case. The two branches agree as long as `searchKey` does just that to ASCII
        // text.
        if (text::isAscii(name))
            return std::search(name.begin(), name.end(), key_.begin(), key_.end(), [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
                   }) != name.end();
        return text::searchKey(name).find(key_) != std::string::npos;
    }

private:
    std::string key_;
};

} // namespace

std::optional<FileNode> ScanTree::node(NodeID id) const {
    return read([&](const ScanTreeReader& reader) { return reader.node(id); });
}

std::vector<FileNode> ScanTree::children(NodeID id) const {
    return read([&](const ScanTreeReader& reader) {
        std::vector<FileNode> nodes;
        // `reader.children` indexes the columns without a check, so an unknown id has to stop
        // here.
        if (!reader.contains(id))
            return nodes;
        for (const auto child : reader.children(id))
            nodes.push_back(*reader.node(child));
        return nodes;
    });
}

std::vector<FileNode> ScanTree::ancestors(NodeID id) const {
    return read([&](const ScanTreeReader& reader) {
        std::vector<FileNode> nodes;
        if (!reader.contains(id))
            return nodes;
        for (const auto ancestor : reader.ancestry(id))
            nodes.push_back(*reader.node(ancestor));
        return nodes;
    });
}

std::optional<std::string> ScanTree::path(NodeID id) const {
    return read([&](const ScanTreeReader& reader) -> std::optional<std::string> {
        if (!reader.contains(id))
            return std::nullopt;
        return reader.path(id);
    });
}

std::optional<NodeID> ScanTree::nodeIDForPath(std::string_view path) const {
    // Linux tells "Stuff" from "stuff": a path in another letter case names another item, and
    // taking it for this one would remove or count the wrong node.
    const auto normal = PathUtilities::normalize(path);
    if (!PathUtilities::isInsideExactly(normal, rootPath_))
        return std::nullopt;
    const auto components = PathUtilities::relativeComponents(normal, rootPath_);
    if (!components)
        return std::nullopt;

    // The text work above needs no lock, as the root path never changes. From here one hold covers
    // the whole descent, so the links cannot change between two components.
    const auto lock = settledLock();
    const auto& s = storage_;
    const auto childNamed = [&](NodeID parent, std::string_view component,
                                bool (*equal)(std::string_view, std::string_view)) -> std::optional<NodeID> {
        for (auto child = s.firstChild[parent.rawValue]; child != ScanTreeStorage::none;
             child = s.nextSibling[child.rawValue])
            if (equal(s.nameBytes.name(s.names[child.rawValue]), component))
                return child;
        return std::nullopt;
    };

    auto node = NodeID::root;
    for (const auto& component : *components) {
        // Bytes are tried over the whole child list before equivalence, since a folder can hold
        // both spellings of a name, such as a precomposed "é" and an "e" with a combining accent;
        // a single pass would take whichever came first.
        auto child =
            childNamed(node, component, [](std::string_view a, std::string_view b) { return a == b; });
        if (!child)
            child = childNamed(node, component, text::canonicallyEqual);
        if (!child)
            return std::nullopt;
        node = *child;
    }
    return node;
}

std::vector<FileNode> ScanTree::search(std::string_view query, std::size_t limit) const {
    const auto trimmed = trimmedSpacesAndTabs(query);
    if (trimmed.empty() || limit == 0)
        return {};
    const NameMatcher matcher(trimmed);

    return read([&](const ScanTreeReader& reader) {
        // An id and a size are enough to rank; full records, which build a path each, wait until
        // the limit has been applied.
        struct Match {
            NodeID id;
            std::int64_t allocated;
        };
        std::vector<Match> matches;
        const auto skipped = NodeFlags::smallItems | NodeFlags::removed;
        // Row 0 is the root, so the scan starts at 1. Either flag alone is enough to skip a row.
        for (std::uint32_t i = 1; i < reader.nodeCount(); ++i) {
            const NodeID id(i);
            if (!reader.flags(id).isDisjoint(skipped) || !matcher.matches(reader.name(id)))
                continue;
            matches.push_back({id, reader.allocatedSize(id)});
        }
        // Matches are gathered by ascending id, and the stable sort keeps that order among equal
        // sizes: ids 1, 2 and 3 with sizes 5, 9 and 5 and a limit of 2 give ids 2 and 1.
        std::stable_sort(matches.begin(), matches.end(),
                         [](const Match& a, const Match& b) { return a.allocated > b.allocated; });
        matches.resize(std::min(matches.size(), limit));

        std::vector<FileNode> nodes;
        nodes.reserve(matches.size());
        for (const auto& match : matches)
            nodes.push_back(*reader.node(match.id));
        return nodes;
    });
}

std::vector<CategoryAggregate> ScanTree::categoryAggregates() const {
    // The plain lock is enough: category totals change under it, whereas `settledLock` also waits
    // for rows written outside it, which are not read here.
    const std::lock_guard lock(mutex_);
    return collectCategoryAggregates();
}

// The caller holds the lock. `summary` calls this instead of `categoryAggregates` because the lock
// is not re-entrant.
std::vector<CategoryAggregate> ScanTree::collectCategoryAggregates() const {
    std::vector<CategoryAggregate> aggregates;
    for (const auto category : fileCategoryTable.allCases()) {
        const auto slot = storageCode(category);
        const CategoryAggregate aggregate{category, storage_.categoryAllocated[slot],
                                          storage_.categoryLogical[slot], storage_.categoryItems[slot]};
        if (aggregate.itemCount > 0 || aggregate.allocatedBytes > 0)
            aggregates.push_back(aggregate);
    }
    std::stable_sort(aggregates.begin(), aggregates.end(),
                     [](const auto& a, const auto& b) { return a.allocatedBytes > b.allocatedBytes; });
    return aggregates;
}

ScanSummary ScanTree::summary(std::int64_t issueCount,
                              const std::map<std::string, std::int64_t>& issueCounts) const {
    ScanSummary summary;
    summary.issueCount = issueCount;
    summary.issueCounts = issueCounts;
    // One hold for the root's totals and the categories, so that both describe the same moment.
    const auto lock = settledLock();
    summary.logicalBytes = storage_.logical[0];
    summary.allocatedBytes = storage_.allocated[0];
    summary.fileCount = storage_.fileCounts[0];
    summary.directoryCount = storage_.directoryCounts[0];
    // Counts row slots, so removed nodes stay in the figure.
    summary.retainedNodeCount = static_cast<std::int64_t>(storage_.count());
    summary.categories = collectCategoryAggregates();
    return summary;
}

std::size_t ScanTree::nodeCount() const {
    const auto lock = settledLock();
    return storage_.count();
}

ScanState ScanTree::rootState() const {
    const std::lock_guard lock(mutex_);
    return storage_.states[0];
}

} // namespace sorvik
