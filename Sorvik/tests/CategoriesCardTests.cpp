#include "Sorvik/Scan/CategoriesCard.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

std::vector<CategoryAggregate> categories(std::size_t count) {
    std::vector<CategoryAggregate> out;
    const auto all = fileCategoryTable.allCases();
    for (std::size_t i = 0; i < count; ++i)
        out.push_back({all[i], static_cast<std::int64_t>((count - i) * 1'000'000), 0,
                       static_cast<std::int64_t>(i + 1)});
    return out;
}

struct CategoriesCardTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
};

TEST_F(CategoriesCardTest, ShowsAtMostTenRowsInTheSummarysOrder) {
    struct Case {
        std::size_t count;
        std::size_t rows;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {10, 10}, {12, 10}};
    for (const auto& c : cases) {
        const auto given = categories(c.count);
        const CategoriesCard card(given, 100'000'000);
        ASSERT_EQ(card.rows().size(), c.rows) << c.count;
        for (std::size_t i = 0; i < c.rows; ++i)
            EXPECT_EQ(card.rows()[i]->category(), given[i].category) << i;
        EXPECT_EQ(card.emptyText() != nullptr, c.count == 0);
    }
    const CategoriesCard empty({}, 0);
    ASSERT_NE(empty.emptyText(), nullptr);
    EXPECT_EQ(empty.emptyText()->text(), "No data yet.");
}

// Empty files give a category items but no size on disk: such a category is not listed, and does not
// take the place of one that has size.
TEST_F(CategoriesCardTest, CategoriesThatTakeNoSpaceAreLeftOut) {
    auto given = categories(12);
    for (const auto index : {1, 4})
        given[static_cast<std::size_t>(index)].allocatedBytes = 0;
    const CategoriesCard card(given, 100'000'000);
    ASSERT_EQ(card.rows().size(), 10u);
    EXPECT_EQ(card.rows()[1]->category(), given[2].category);
    EXPECT_EQ(card.rows()[9]->category(), given[11].category);
    EXPECT_EQ(card.emptyText(), nullptr);

    auto none = categories(2);
    for (auto& aggregate : none)
        aggregate.allocatedBytes = 0;
    const CategoriesCard empty(none, 0);
    EXPECT_TRUE(empty.rows().empty());
    ASSERT_NE(empty.emptyText(), nullptr);
}

TEST_F(CategoriesCardTest, ARowReadsNameSizeAndItemCount) {
    struct Case {
        CategoryAggregate aggregate;
        QString size;
        QString spoken;
    };
    const Case cases[] = {
        {{FileCategory::unknown, 1'500'000, 9, 3}, "1.5 MB", "%1, 1.5 MB, 3 items"},
        // Items without bytes on disk.
        {{FileCategory::unknown, 0, 0, 1}, "0 bytes", "%1, 0 bytes, 1 item"},
    };
    for (const auto& c : cases) {
        const CategoryBarRow row(c.aggregate, 1);
        const auto name = QString::fromStdString(displayName(c.aggregate.category));
        EXPECT_EQ(row.name(), name);
        EXPECT_EQ(row.size(), c.size);
        EXPECT_EQ(row.accessibleName(), c.spoken.arg(name));
    }
}

} // namespace
} // namespace sorvik
