#include "ShownToolTip.hpp"
#include "Sorvik/Explorer/BreadcrumbTrail.hpp"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

constexpr QChar ellipsis(0x2026);

QString least(const QString& name) {
    return name.left(3) + ellipsis;
}

struct BreadcrumbTrailTest : ::testing::Test {
    BreadcrumbTrail trail;

    BreadcrumbTrailTest() {
        for (const auto* name : {"Documents", "Photographs", "Holiday in Norway"})
            trail.add(name, std::string_view(name) == "Holiday in Norway");
        trail.show();
    }

    // What each crumb shows, an empty text for one left out of the row.
    std::vector<QString> shown() {
        std::vector<QString> texts;
        for (const auto* crumb : trail.crumbs())
            texts.push_back(crumb->isVisible() ? crumb->shownText() : QString());
        return texts;
    }
    // The trail's width with the crumbs from `first` on, each at its least but for those given whole.
    int widthOf(std::size_t first, std::initializer_list<std::size_t> whole = {}) {
        const auto chevron = trail.findChildren<QWidget*>("breadcrumbChevron").front()->sizeHint().width();
        int width = 0;
        for (auto index = first; index < trail.crumbs().size(); ++index) {
            const auto* crumb = trail.crumbs()[index];
            width += std::find(whole.begin(), whole.end(), index) != whole.end()
                         ? crumb->sizeHint().width()
                         : crumb->minimumSizeHint().width();
            if (index > first)
                width += chevron + 2 * BreadcrumbTrail::spacing;
        }
        return width;
    }
    void resizeTo(int width) { trail.resize(width, trail.sizeHint().height()); }
};

// Short of room, the parents give theirs up first, the root first, and the focused folder's crumb last;
// below the least of every crumb, the parents farthest from the focused folder leave the row. A crumb
// cut short ends in an ellipsis after its first characters, never in the middle of a letter.
TEST_F(BreadcrumbTrailTest, ParentsGiveUpTheirRoomBeforeTheFocusedFolder) {
    struct Case {
        const char* room;
        std::function<int(BreadcrumbTrailTest&)> width;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases = {
        {"every name",
         [](auto& t) { return t.trail.sizeHint().width(); },
         {"Documents", "Photographs", "Holiday in Norway"}},
        {"all but the root's",
         [](auto& t) {
             return t.widthOf(0, {1, 2});
         },
         {least("Documents"), "Photographs", "Holiday in Norway"}},
        {"the focused folder's alone",
         [](auto& t) { return t.widthOf(0, {2}); },
         {least("Documents"), least("Photographs"), "Holiday in Norway"}},
        {"the least of each",
         [](auto& t) { return t.widthOf(0); },
         {least("Documents"), least("Photographs"), least("Holiday in Norway")}},
        {"the least of the focused folder's",
         [](auto& t) { return t.trail.minimumSizeHint().width(); },
         {QString(), QString(), least("Holiday in Norway")}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.room);
        resizeTo(test.width(*this));
        EXPECT_EQ(shown(), test.expected);
    }
    EXPECT_EQ(trail.minimumSizeHint().width(), widthOf(2));

    // Just short of the least of each, the root leaves the row and its room goes to the focused folder.
    resizeTo(widthOf(0) - 1);
    EXPECT_EQ(shown()[0], QString());
    EXPECT_EQ(shown()[1], least("Photographs"));
    EXPECT_GT(shown()[2].size(), least("Holiday in Norway").size());

    // Between the two, the focused folder's crumb is cut at its end, the parents at their least.
    resizeTo(widthOf(0, {2}) - 20);
    const auto focused = shown().back();
    EXPECT_TRUE(focused.endsWith(ellipsis));
    EXPECT_GT(focused.size(), least("Holiday in Norway").size());
    EXPECT_EQ(shown().front(), least("Documents"));
}

// A crumb cut short has the whole name in its tooltip; one shown whole has none.
TEST_F(BreadcrumbTrailTest, ACrumbCutShortHasItsWholeNameInItsTooltip) {
    resizeTo(widthOf(0, {2}));
    const auto& crumbs = trail.crumbs();
    EXPECT_EQ(testing::shownToolTip(crumbs[0]->toolTip()), "Documents");
    EXPECT_EQ(testing::shownToolTip(crumbs[1]->toolTip()), "Photographs");
    EXPECT_TRUE(crumbs[2]->toolTip().isEmpty());
    EXPECT_EQ(crumbs[0]->accessibleName(), "Documents");
    resizeTo(trail.sizeHint().width());
    EXPECT_TRUE(crumbs[0]->toolTip().isEmpty());
}

// The crumbs and chevrons shown stand side by side, in the path's order, within the trail; a chevron
// leaves the row with the crumb after which it stood.
TEST_F(BreadcrumbTrailTest, WhatIsShownStandsInOrderWithinTheTrail) {
    const auto chevrons = trail.findChildren<QWidget*>("breadcrumbChevron");
    ASSERT_EQ(chevrons.size(), 2);
    for (const auto width : {trail.sizeHint().width(), widthOf(0, {2}) - 20, widthOf(1), widthOf(2)}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        std::vector<QWidget*> parts{trail.crumbs()[0], chevrons[0], trail.crumbs()[1], chevrons[1],
                                    trail.crumbs()[2]};
        std::erase_if(parts, [](const QWidget* part) { return !part->isVisible(); });
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts.back(), trail.crumbs().back());
        EXPECT_NE(parts.front()->objectName(), "breadcrumbChevron");
        int right = 0;
        for (const auto* part : parts) {
            EXPECT_GE(part->geometry().left(), right);
            right = part->geometry().right() + 1;
        }
        EXPECT_LE(right, width);
    }

    // A name of three characters or fewer is its own least.
    BreadcrumbTrail shortNames;
    shortNames.add("pı", true);
    shortNames.show();
    EXPECT_EQ(shortNames.minimumSizeHint().width(), shortNames.sizeHint().width());
    shortNames.resize(shortNames.minimumSizeHint());
    EXPECT_EQ(shortNames.crumbs().back()->shownText(), "pı");
}

} // namespace
} // namespace sorvik
