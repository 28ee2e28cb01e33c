/*
 * Pins down how the fake inventory treats letter case and how its three tables relate. The
 * constructor lowers identifiers and refuses two that become equal, and lookups lower the
 * identifier asked about, so the two sides meet in lower case. Tables assigned directly skip the
 * constructor's step. Names and versions keep their text, and being installed, running or
 * versioned are separate facts.
 */
#include "SorvikTestSupport/FakeApplicationInventory.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Names = std::set<std::string>;
using Table = std::map<std::string, std::string>;

TEST(FakeApplicationInventory, FindsAnIdentifierInAnyLetterCase) {
    const FakeApplicationInventory inventory({{"com.Example.Editor", "Editor"}}, {"com.Example.Editor"},
                                             {{"com.Example.Editor", "3.1"}});
    for (const auto* asked : {"com.example.editor", "COM.EXAMPLE.EDITOR", "com.Example.Editor"}) {
        EXPECT_TRUE(inventory.isInstalled(asked)) << asked;
        EXPECT_TRUE(inventory.isRunning(asked)) << asked;
        EXPECT_EQ(inventory.applicationName(asked), "Editor") << asked;
        EXPECT_EQ(inventory.installedVersion(asked), "3.1") << asked;
    }
    // Only whole identifiers match: neither a longer one that begins with the stored identifier
    // nor a shorter one that is its beginning counts.
    EXPECT_FALSE(inventory.isInstalled("com.example.editor.helper"));
    EXPECT_EQ(inventory.applicationName("com.example"), std::nullopt);
}

TEST(FakeApplicationInventory, StoresIdentifiersInLowerCaseAndTextsUnchanged) {
    // The three spellings of "org.r" fold into one running entry without an error, unlike repeated
    // keys in the other two tables, which are refused.
    const FakeApplicationInventory inventory({{"Org.A", "Alpha Tool"}}, {"Org.R", "org.r", "ORG.R"},
                                             {{"Org.A", "1.0 Beta"}});
    EXPECT_EQ(inventory.installed, (Table{{"org.a", "Alpha Tool"}}));
    EXPECT_EQ(inventory.running, Names{"org.r"});
    EXPECT_EQ(inventory.versions, (Table{{"org.a", "1.0 Beta"}}));
}

TEST(FakeApplicationInventory, NamesKeepTheirLetterCase) {
    const FakeApplicationInventory inventory(
        Table{{"org.a", "Alpha Tool"}, {"org.b", "beta"}, {"org.c", "BETA"}});
    // "beta" and "BETA" remain two names, because the returned set compares letter case.
    EXPECT_EQ(inventory.installedApplicationNames(), (Names{"Alpha Tool", "beta", "BETA"}));
    EXPECT_EQ(FakeApplicationInventory().installedApplicationNames(), Names{});
}

TEST(FakeApplicationInventory, RunningAndVersionsDoNotDependOnInstalled) {
    // Each identifier is in one table only, so an answer borrowed from another table would show up
    // here.
    const FakeApplicationInventory inventory({}, {"org.daemon"}, {{"org.versioned", "2.0"}});
    EXPECT_TRUE(inventory.isRunning("org.daemon"));
    EXPECT_FALSE(inventory.isInstalled("org.daemon"));
    EXPECT_EQ(inventory.applicationName("org.daemon"), std::nullopt);
    EXPECT_EQ(inventory.installedVersion("org.daemon"), std::nullopt);

    EXPECT_EQ(inventory.installedVersion("ORG.VERSIONED"), "2.0");
    EXPECT_FALSE(inventory.isInstalled("org.versioned"));
    EXPECT_FALSE(inventory.isRunning("org.versioned"));
}

TEST(FakeApplicationInventory, AssignedTablesAreStoredAsGiven) {
    FakeApplicationInventory inventory;
    inventory.installed = {{"Org.Upper", "Upper"}, {"org.lower", "Lower"}};
    inventory.running = {"Org.Upper"};
    inventory.versions = {{"Org.Upper", "1"}};
    // Lookups lower the identifier asked about, so an upper-case key is never found.
    EXPECT_FALSE(inventory.isInstalled("Org.Upper"));
    EXPECT_FALSE(inventory.isRunning("Org.Upper"));
    EXPECT_EQ(inventory.applicationName("Org.Upper"), std::nullopt);
    EXPECT_EQ(inventory.installedVersion("Org.Upper"), std::nullopt);
    EXPECT_TRUE(inventory.isInstalled("ORG.LOWER"));
    EXPECT_EQ(inventory.installedApplicationNames(), (Names{"Lower", "Upper"}));
}

TEST(FakeApplicationInventory, CopiesAreIndependent) {
    const FakeApplicationInventory original(Table{{"org.a", "A"}});
    // Clearing the copy would empty the original too if they shared a table.
    auto copy = original;
    copy.installed.clear();
    EXPECT_TRUE(original.isInstalled("org.a"));
    EXPECT_FALSE(copy.isInstalled("org.a"));
}

TEST(FakeApplicationInventory, RefusesAnApplicationGivenTwiceInDifferentCase) {
    // The two keys differ as map keys, so the clash appears only once they are lowered. Equal
    // names do not excuse it: both entries here say "A".
    EXPECT_THROW(FakeApplicationInventory(Table{{"org.a", "A"}, {"ORG.A", "A"}}), std::invalid_argument);
    EXPECT_THROW(FakeApplicationInventory({}, {}, {{"org.a", "1"}, {"Org.A", "2"}}), std::invalid_argument);
}

} // namespace
} // namespace sorvik
