/*
 * Compares isRegenerable and isImportant with a hand-written table for each pairing of content
 * kind and safety level, and checks how publishers joins source names.
 */
#include "KnowledgeMatchBuilders.hpp"
#include "SorvikKnowledge/KnowledgeEntryTraits.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;

TEST(KnowledgeEntryTraits, GroupsByOwnLevelAndContentKind) {
    for (const auto kind : knowledgeContentKindTable.allCases())
        for (const auto level : safetyLevelTable.allCases()) {
            // Names the failing pair, which the loop variables would not otherwise show.
            SCOPED_TRACE(std::string(rawValue(kind)) + " " + std::string(name(level)));
            const KnowledgeEntry entry(entryFields("Entry", kind, level));
            const bool disposable =
                kind == KnowledgeContentKind::cache || kind == KnowledgeContentKind::temporaryData ||
                kind == KnowledgeContentKind::generatedOutput || kind == KnowledgeContentKind::logs;
            const bool missed =
                kind == KnowledgeContentKind::settings || kind == KnowledgeContentKind::userData;
            // A strict level outranks the content kind: a cache at highRisk is important and not
            // regenerable.
            const bool strict = level == SafetyLevel::highRisk || level == SafetyLevel::protected_;
            EXPECT_EQ(KnowledgeEntryTraits::isRegenerable(entry), disposable && !strict);
            EXPECT_EQ(KnowledgeEntryTraits::isImportant(entry), missed || strict);
            // An entry may be in neither group, but never in both.
            EXPECT_FALSE(KnowledgeEntryTraits::isRegenerable(entry) &&
                         KnowledgeEntryTraits::isImportant(entry));
        }
}

TEST(KnowledgeEntryTraits, PublishersOnceInFirstSeenOrder) {
    EXPECT_EQ(KnowledgeEntryTraits::publishers({}), "");
    // Names are compared exactly, so GNOME and gnome are two publishers. Only the repeated GNOME
    // is dropped: five sources give four names.
    EXPECT_EQ(KnowledgeEntryTraits::publishers({official("GNOME"), forum("a.example"), official("GNOME"),
                                                official("gnome"), official("Arch Wiki")}),
              "GNOME, a.example, gnome, Arch Wiki");
}

} // namespace
} // namespace sorvik
