/*
 * Checks how a card turns a volume's optional figures into a used share and a line of text, and
 * how it shows selection and a badge. Used space is the total less the free space, where the
 * figure for important usage goes before the plain available one. Without a total above zero or
 * any free figure there is no share, and the line is hidden.
 */
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Settings/ScopeChoiceCard.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

VolumeInfo volume(std::optional<std::int64_t> total, std::optional<std::int64_t> available,
                  std::optional<std::int64_t> important) {
    VolumeInfo info;
    info.totalCapacity = total;
    info.availableCapacity = available;
    info.availableForImportantUsage = important;
    return info;
}

TEST(ScopeChoiceCard, TheUsageLineFollowsTheVolumesFigures) {
    constexpr std::int64_t gigabyte = 1024LL * 1024 * 1024;
    struct Case {
        const char* name;
        std::optional<VolumeInfo> volume;
        std::optional<double> share;
        std::int64_t used;
    };
    // In the second case 100 GB less 40 GB leaves 60 GB used, a share of 0.6; the available 10 GB
    // would have given 0.9. In the fourth, 150 GB free of 100 GB counts as nothing used, not as a
    // negative figure.
    const std::vector<Case> cases{
        {"none yet", std::nullopt, std::nullopt, 0},
        {"important figure first", volume(100 * gigabyte, 10 * gigabyte, 40 * gigabyte), 0.6, 60 * gigabyte},
        {"available only", volume(100 * gigabyte, 30 * gigabyte, std::nullopt), 0.7, 70 * gigabyte},
        {"more free than total", volume(100 * gigabyte, std::nullopt, 150 * gigabyte), 0.0, 0},
        {"no total", volume(std::nullopt, 10, 10), std::nullopt, 0},
        {"zero total", volume(0, 0, 0), std::nullopt, 0},
        {"no free figure", volume(100 * gigabyte, std::nullopt, std::nullopt), std::nullopt, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScopeChoiceCard card("internaldrive", "Computer", std::nullopt, "Everything.");
        card.setVolume(test.volume);
        ASSERT_EQ(card.usedShare().has_value(), test.share.has_value());
        EXPECT_EQ(card.usageText().isHidden(), !test.share);
        // The checks below read the share and the total, which are present only in cases that
        // expect a share.
        if (!test.share)
            continue;
        EXPECT_DOUBLE_EQ(*card.usedShare(), *test.share);
        EXPECT_EQ(card.usageText().text(), DisplayFormat::bytes(test.used) + " used of " +
                                               DisplayFormat::bytes(*test.volume->totalCapacity));
    }
    // Zero is written as Linux tools write it.
    ScopeChoiceCard card("internaldrive", "Computer", std::nullopt, "Everything.");
    // More free than the total again, this time through the available figure, so that used comes
    // to zero.
    card.setVolume(volume(100 * gigabyte, 200 * gigabyte, std::nullopt));
    EXPECT_TRUE(card.usageText().text().startsWith("0 bytes used")) << card.usageText().text().toStdString();
}

TEST(ScopeChoiceCard, SelectionIsTheCheckedStateAndTheBadgeIsShownAsGiven) {
    ScopeChoiceCard card("house", "Your home folder", QString("Recommended"), "Quick to scan.");
    EXPECT_FALSE(card.isSelected());
    card.setSelected(true);
    EXPECT_TRUE(card.isSelected());
    EXPECT_TRUE(card.isCheckable());
    ASSERT_NE(card.badge(), nullptr);
    EXPECT_EQ(card.badge()->text(), "Recommended");
    // Without a badge text the card has no badge label at all, rather than an empty one.
    EXPECT_EQ(ScopeChoiceCard("internaldrive", "Computer", std::nullopt, "x").badge(), nullptr);
}

} // namespace
} // namespace sorvik
