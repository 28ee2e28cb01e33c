#include "ListedTrees.hpp"
#include "Sorvik/Controllers/UnreadParts.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

// Two folders the scan did not read whole: one it could not open three levels down, and one cut
// short beside it; a folder beside them was read whole.
std::shared_ptr<ScanTree> treeWithUnreadParts() {
    auto tree = listedTree({
        {"Projects/archive/notes.txt", 3'000},
        {"Projects/archive/Sealed/", 0, {}, std::nullopt, 0, false},
        {"Projects/Half/", 0, {}, std::nullopt, 0, false},
        {"Docs/one.txt", 40'000},
    });
    tree->finishDirectory(nodeAt(*tree, "Projects/archive/Sealed"), ScanState::inaccessible);
    tree->finishDirectory(nodeAt(*tree, "Projects/Half"), ScanState::partial);
    return tree;
}

TEST(UnreadParts, EachAncestorOfAFolderNotReadWholeNamesOneBelowItTheUnreadableFirst) {
    const auto tree = treeWithUnreadParts();
    const UnreadParts parts(*tree);
    const auto sealed = nodeAt(*tree, "Projects/archive/Sealed");
    const auto half = nodeAt(*tree, "Projects/Half");
    struct Case {
        std::string_view path;
        std::optional<UnreadParts::Below> below;
    };
    const Case cases[] = {
        {"Projects/archive", UnreadParts::Below{sealed, ScanState::inaccessible}},
        // Both lie below: the unreadable one is the reason, whichever the tree met first.
        {"Projects", UnreadParts::Below{sealed, ScanState::inaccessible}},
        {"", UnreadParts::Below{sealed, ScanState::inaccessible}},
        // The folders themselves say so through their own state, not as holders.
        {"Projects/archive/Sealed", std::nullopt},
        {"Projects/Half", std::nullopt},
        {"Docs", std::nullopt},
        {"Docs/one.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto id = c.path.empty() ? NodeID::root : nodeAt(*tree, c.path);
        EXPECT_EQ(parts.below(id), c.below) << c.path;
    }
    EXPECT_FALSE(parts.below(half).has_value());
}

TEST(UnreadParts, ATreeReadWholeOrARemovedFolderLeavesNothingUnread) {
    const auto whole = listedTree({{"Docs/one.txt", 40'000}});
    EXPECT_TRUE(UnreadParts(*whole).empty());

    const auto tree = treeWithUnreadParts();
    tree->removeNode(nodeAt(*tree, "Projects/archive/Sealed"));
    const UnreadParts parts(*tree);
    EXPECT_FALSE(parts.below(nodeAt(*tree, "Projects/archive")).has_value());
    EXPECT_EQ(parts.below(nodeAt(*tree, "Projects")),
              (UnreadParts::Below{nodeAt(*tree, "Projects/Half"), ScanState::partial}));
}

} // namespace
} // namespace sorvik
