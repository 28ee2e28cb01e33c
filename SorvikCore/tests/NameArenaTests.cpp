/*
 * Checks that names put into an arena come back byte for byte through their handles, and that the
 * arena's memory grows in blocks. The tests store first and read later, since a handle must stay
 * valid while further names and blocks arrive. Capacity serves as the visible sign of when a block
 * is taken.
 */
#include "SorvikCore/NameArena.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

TEST(NameArena, GivesBackEveryNameExactly) {
    // The length 10 is passed because the name holds a zero byte; without it the string would end
    // after "nul".
    const std::vector<std::string> names{"a",
                                         "",
                                         "Library",
                                         std::string("nul\0inside", 10),
                                         "bad\xFF\xFEname",
                                         std::string(255, 'x'),
                                         std::string(65534, 'y'), // the longest name kept in a shared block
                                         std::string(65535, 'z'),
                                         std::string(3 << 20, 'w'), // names with a block of their own
                                         "after"};
    NameArena arena;
    std::vector<NameArena::Handle> handles;
    for (const auto& name : names)
        handles.push_back(arena.store(name));
    // Reading starts only after the last store, so a later name that overwrote an earlier one
    // would show here.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(arena.name(handles[i]), names[i]) << i;
}

TEST(NameArena, NamesThatDoNotFitStartANewBlockAndStoredNamesStayPut) {
    NameArena arena;
    const std::string name(1000, 'n');
    std::vector<NameArena::Handle> handles;
    const auto first = arena.store("first");
    const char* where = arena.name(first).data();
    // The loop runs until three blocks are held, which forces names across block borders.
    while (arena.capacityBytes() < 3 * NameArena::blockSize)
        handles.push_back(arena.store(name + std::to_string(handles.size())));
    EXPECT_EQ(arena.name(first).data(), where);
    for (std::size_t i = 0; i < handles.size(); ++i)
        ASSERT_EQ(arena.name(handles[i]), name + std::to_string(i));
}

// A spare counts towards capacity as soon as it is added, so using it for "first" leaves the total
// at one block.
TEST(NameArena, ASpareBlockIsTheNextBlock) {
    NameArena arena;
    auto spare = NameArena::preparedBlock();
    const char* room = spare.get();
    arena.addSpare(std::move(spare));
    EXPECT_EQ(arena.capacityBytes(), NameArena::blockSize);
    const auto handle = arena.store("first");
    EXPECT_EQ(arena.name(handle).data(), room);
    EXPECT_FALSE(arena.hasSpare());
    EXPECT_EQ(arena.capacityBytes(), NameArena::blockSize);
}

TEST(NameArena, EmptyArenaHoldsNothing) {
    NameArena arena;
    EXPECT_EQ(arena.capacityBytes(), 0u);
    // An empty name has no bytes to keep and so takes no block.
    EXPECT_EQ(arena.name(arena.store("")), "");
    EXPECT_EQ(arena.capacityBytes(), 0u);
}

} // namespace
} // namespace sorvik
