#include "Sorvik/Components/CountText.hpp"

#include <QLocale>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

class CountText : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(CountText, OneIsSingularEveryOtherCountPluralAndGrouped) {
    struct Case {
        QString (*text)(std::int64_t);
        std::int64_t count;
        QString expected;
    };
    const Case cases[] = {
        {copyCountText, 0, "0 copies"},
        {copyCountText, 1, "1 copy"},
        {copyCountText, 2, "2 copies"},
        {copyCountText, 1234, "1,234 copies"},
        {fileCountText, 1, "1 file"},
        {fileCountText, 1000000, "1,000,000 files"},
        {itemCountText, 1, "1 item"},
        {itemCountText, -3, "-3 items"},
        {unreadableItemsText, 1, "1 item could not be read"},
        {unreadableItemsText, 4321, "4,321 items could not be read"},
        {independentSourcesText, 1, "1 independent sources"},
        {independentSourcesText, 3, "3 independent sources"},
        // A plain integer here, never grouped.
        {independentSourcesText, 1234, "1234 independent sources"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text(c.count), c.expected) << c.count;
}

TEST_F(CountText, TheNumberFollowsTheCurrentLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(fileCountText(1234), "1.234 files");
}

} // namespace
} // namespace sorvik
