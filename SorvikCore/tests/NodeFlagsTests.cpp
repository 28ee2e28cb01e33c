/*
 * Pins the 16-bit word behind NodeFlags: which bit each name has, which bits pass up to parents,
 * and which kind a combination means. The set operations are checked through raw values, so a
 * wrong bit shows directly. Hashing and JSON work on that same word, which makes the bit positions
 * part of the stored format: moving one would change the meaning of saved data.
 */
#include "SorvikCore/NodeFlags.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

TEST(NodeFlags, NamedBits) {
    const struct {
        NodeFlags flag;
        std::uint16_t bit;
        const char* name;
    } table[]{
        {NodeFlags::directory, 0x0001, "directory"},
        {NodeFlags::package, 0x0002, "package"},
        {NodeFlags::symbolicLink, 0x0004, "symbolicLink"},
        {NodeFlags::hidden, 0x0008, "hidden"},
        {NodeFlags::smallItems, 0x0010, "smallItems"},
        {NodeFlags::hardLinkAlreadyCounted, 0x0020, "hardLinkAlreadyCounted"},
        {NodeFlags::otherVolume, 0x0040, "otherVolume"},
        {NodeFlags::containsCredentials, 0x0080, "containsCredentials"},
        {NodeFlags::containsSourceControl, 0x0100, "containsSourceControl"},
        {NodeFlags::removed, 0x0200, "removed"},
        {NodeFlags::excluded, 0x0400, "excluded"},
        {NodeFlags::hardLinked, 0x0800, "hardLinked"},
        {NodeFlags::containsDatabase, 0x2000, "containsDatabase"},
        {NodeFlags::dataless, 0x4000, "dataless"},
        {NodeFlags::compressed, 0x8000, "compressed"},
    };
    NodeFlags all;
    // The running union does two jobs: isDisjoint fails if two names share a bit, and the final
    // value shows that no bit was left out of the table.
    for (const auto& row : table) {
        EXPECT_EQ(row.flag.rawValue, row.bit) << row.name;
        EXPECT_TRUE(all.isDisjoint(row.flag)) << row.name;
        all.insert(row.flag);
    }
    // Every bit but the reserved one is named.
    EXPECT_EQ(all.rawValue, 0xFFFF & ~0x1000);
}

TEST(NodeFlags, PropagatingIsExactlyTheThreeContainsFlags) {
    // 0x0080 for credentials, 0x0100 for source control and 0x2000 for databases add up to 0x2180.
    EXPECT_EQ(NodeFlags::propagating.rawValue, 0x2180);
    EXPECT_EQ(NodeFlags::propagating,
              (NodeFlags{NodeFlags::containsCredentials, NodeFlags::containsSourceControl,
                         NodeFlags::containsDatabase}));
    // The reserved bit lies right below containsDatabase and must not be passed up with it.
    EXPECT_FALSE(NodeFlags::propagating.contains(NodeFlags(0x1000)));
}

// Several kind bits can be set at once, so their order of precedence matters: smallItems, then
// symbolicLink, then package, then directory, and file when none is set. 0x0007 has the link,
// package and directory bits and is a symbolic link; 0x0013 adds smallItems to package and
// directory and is smallItems. Other bits have no say: 0x2189 is a directory that is also hidden
// and has the three contains flags.
TEST(NodeFlags, KindFromFlags) {
    const struct {
        std::uint16_t raw;
        NodeKind kind;
    } table[]{
        {0x0000, NodeKind::file},         {0x0008, NodeKind::file},         {0x8800, NodeKind::file},
        {0x0001, NodeKind::directory},    {0x2189, NodeKind::directory},    {0x0003, NodeKind::package},
        {0x0002, NodeKind::package},      {0x0004, NodeKind::symbolicLink}, {0x0005, NodeKind::symbolicLink},
        {0x0007, NodeKind::symbolicLink}, {0x0010, NodeKind::smallItems},   {0x0013, NodeKind::smallItems},
        {0x0015, NodeKind::smallItems},   {0xFFFF, NodeKind::smallItems},
    };
    for (const auto& row : table)
        EXPECT_EQ(NodeFlags(row.raw).kind(), row.kind) << std::hex << row.raw;
}

TEST(NodeFlags, SetAlgebra) {
    // a is 0x0001 + 0x0008 = 0x0009 and b is 0x0008 + 0x0200 = 0x0208, so hidden is the one bit
    // they share. That makes each operator give a different result.
    const NodeFlags a{NodeFlags::directory, NodeFlags::hidden};
    const NodeFlags b{NodeFlags::hidden, NodeFlags::removed};
    EXPECT_EQ(a.rawValue, 0x0009);
    EXPECT_EQ((a | b).rawValue, 0x0209);
    EXPECT_EQ((a & b).rawValue, 0x0008);
    EXPECT_EQ((a ^ b).rawValue, 0x0201);
    EXPECT_EQ((a - b).rawValue, 0x0001);
    EXPECT_EQ((NodeFlags(0xFFFF) - NodeFlags::compressed).rawValue, 0x7FFF);

    NodeFlags set;
    EXPECT_TRUE(set.isEmpty());
    set.insert(NodeFlags::compressed);
    set |= NodeFlags::directory;
    EXPECT_EQ(set.rawValue, 0x8001);
    set.remove(NodeFlags::compressed);
    EXPECT_EQ(set, NodeFlags::directory);
    set -= NodeFlags::directory;
    EXPECT_TRUE(set.isEmpty());

    EXPECT_TRUE(a.contains(NodeFlags::hidden));
    EXPECT_FALSE(a.contains(b));
    // The empty set is contained in any set.
    EXPECT_TRUE(a.contains(NodeFlags{}));
    EXPECT_TRUE(NodeFlags::hidden.isSubset(a));
    EXPECT_FALSE(b.isSubset(a));
    EXPECT_TRUE(a.isSuperset(NodeFlags::directory));
    EXPECT_FALSE(a.isDisjoint(b));
    EXPECT_TRUE(a.isDisjoint(NodeFlags::removed));
}

TEST(NodeFlags, EqualityHashingAndJsonUseTheRawWord) {
    // The reserved bit counts in equality and hashing although it has no name: the two equal words
    // merge, and directory makes the second element.
    const std::unordered_set<NodeFlags> sets{NodeFlags(0x1000), NodeFlags(0x1000), NodeFlags::directory};
    EXPECT_EQ(sets.size(), 2u);
    // 0x8003 is 32768 + 2 + 1 = 32771, written as a plain number and not as a list of names.
    EXPECT_EQ(Json(NodeFlags(0x8003)).dump(), "32771");
    EXPECT_EQ(json::decode<NodeFlags>(Json(65535)).rawValue, 0xFFFF);
    // 65536 is one past the largest 16-bit value and must be refused, not cut down to 0.
    for (const char* bad : {"65536", "-1", "\"1\"", "1.5"})
        EXPECT_THROW(json::decode<NodeFlags>(json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace sorvik
