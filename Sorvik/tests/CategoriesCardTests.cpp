#include "Sorvik/Scan/CategoriesCard.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QApplication>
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

// Sparse and empty files give a category items but no size on disk: such a category is listed with
// its items, in the summary's place for it, and a summary of such categories alone is no empty card.
TEST_F(CategoriesCardTest, CategoriesWithItemsButNoBytesAreListed) {
    auto given = categories(12);
    for (const auto index : {1, 4})
        given[static_cast<std::size_t>(index)].allocatedBytes = 0;
    const CategoriesCard card(given, 100'000'000);
    ASSERT_EQ(card.rows().size(), 10u);
    EXPECT_EQ(card.rows()[1]->category(), given[1].category);
    EXPECT_EQ(card.rows()[1]->size(), "0 bytes");
    EXPECT_EQ(card.rows()[9]->category(), given[9].category);
    EXPECT_EQ(card.emptyText(), nullptr);

    auto sparse = categories(2);
    for (auto& aggregate : sparse)
        aggregate.allocatedBytes = 0;
    const CategoriesCard shown(sparse, 0);
    ASSERT_EQ(shown.rows().size(), 2u);
    EXPECT_EQ(shown.rows()[0]->category(), sparse[0].category);
    EXPECT_EQ(shown.emptyText(), nullptr);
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

// Every category's name is shown whole where the card has room for it, the longest included, and
// the bars of the rows start at one edge; in a desktop's larger font too.
TEST_F(CategoriesCardTest, NamesAreWholeWhereTheCardHasRoomAndTheBarsLineUp) {
    // The application's font again at the end, however the test ends.
    const struct Restore {
        QFont font = QApplication::font();
        ~Restore() { QApplication::setFont(font); }
    } restore;
    auto larger = restore.font;
    larger.setPointSizeF(restore.font.pointSizeF() * 1.25);
    QApplication::setFont(larger);
    const auto all = fileCategoryTable.allCases();
    for (std::size_t first = 0; first < all.size(); first += CategoriesCard::maximumRows) {
        std::vector<CategoryAggregate> given;
        for (auto i = first; i < std::min(all.size(), first + CategoriesCard::maximumRows); ++i)
            given.push_back({all[i], static_cast<std::int64_t>(1'000'000 * (all.size() - i)), 0, 1});
        CategoriesCard card(given, 100'000'000);
        card.resize(620, card.sizeHint().height());
        card.show();
        QApplication::processEvents();
        ASSERT_FALSE(card.rows().empty());
        const int left = card.rows().front()->nameLabel().x();
        const int width = card.rows().front()->nameLabel().width();
        for (const auto& row : card.rows()) {
            const auto whole = QString::fromStdString(displayName(row->category()));
            EXPECT_EQ(row->name(), whole);
            EXPECT_EQ(row->nameLabel().x(), left) << whole.toStdString();
            EXPECT_EQ(row->nameLabel().width(), width) << whole.toStdString();
        }
    }
}

} // namespace
} // namespace sorvik
