#include "Sorvik/Components/SystemSymbol.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sorvik {
namespace {

std::vector<std::string> symbolsTheScreensName() {
    std::vector<std::string> names;
    for (const auto category : fileCategoryTable.allCases())
        names.emplace_back(symbolName(category));
    for (const auto level : safetyLevelTable.allCases())
        names.emplace_back(symbolName(level));
    for (const auto* fixed : {"heart", "heart.circle.fill", "globe", "hand.raised", "doc.text",
                              "arrow.down.circle", "questionmark.bubble", "arrow.up.right.square", "xmark",
                              "chevron.right", "exclamationmark.triangle", "doc.text.magnifyingglass",
                              "lock.laptopcomputer", "network.slash", "cpu", "checkmark.circle",
                              // The diagnostics screen.
                              "info.circle", "books.vertical", "externaldrive.badge.exclamationmark",
                              "exclamationmark.arrow.circlepath", "pause.circle", "exclamationmark.circle",
                              "list.bullet.rectangle", "doc.on.clipboard"})
        names.emplace_back(fixed);
    // The overview, its cards and the scan progress.
    for (const auto* fixed :
         {"externaldrive.badge.questionmark", "externaldrive.badge.exclamationmark",
          "exclamationmark.octagon.fill", "exclamationmark.circle.fill", "checkmark.circle.fill",
          "arrow.right.circle", "doc.on.doc", "stop.fill", "square.stack.3d.up", "chart.bar.xaxis",
          "internaldrive", "folder", "doc", "sparkles"})
        names.emplace_back(fixed);
    // The section controls of the toolbar.
    for (const auto* fixed : {"square.grid.3x3.square", "list.bullet", "line.3.horizontal.decrease.circle",
                              "line.3.horizontal.decrease.circle.fill", "arrow.up.arrow.down.circle"})
        names.emplace_back(fixed);
    return names;
}

// Drawn from the icon theme the dependencies install; a missing one would leave an empty square.
TEST(SystemSymbol, EverySymbolTheSharedComponentsNameIsDrawn) {
    for (const auto& name : symbolsTheScreensName())
        EXPECT_FALSE(SystemSymbol::icon(name).isNull()) << name;
}

TEST(SystemSymbol, TakesTheColourItIsGiven) {
    const auto image = SystemSymbol::pixmap("trash", 32, QColor(200, 30, 60)).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const auto pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                ++painted;
                EXPECT_EQ(pixel.rgb(), QColor(200, 30, 60).rgb());
            }
        }
    EXPECT_GT(painted, 30);
}

TEST(SystemSymbol, AnUnknownNameDrawsNothing) {
    EXPECT_TRUE(SystemSymbol::icon("no.such.symbol").isNull());
    const auto image = SystemSymbol::pixmap("no.such.symbol", 16, Qt::black, 2).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0);
}

} // namespace
} // namespace sorvik
