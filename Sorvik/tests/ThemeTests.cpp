/*
 * Pins the theme's colours to fixed hue, saturation and brightness values and tests the rules that
 * link them. The table tests take a colour with a light and a dark variant from Theme and pass
 * each opaque variant through one tolerance check. The translucent card colours are compared
 * exactly instead, and are blended over the canvas before contrast is measured. The last test
 * builds palettes by hand to see which variant a window colour picks.
 */
#include "Sorvik/Components/Contrast.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QPalette>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct Hsb {
    double hue; // degrees
    double saturation;
    double brightness;
};

// QColor gives the hue as a fraction of the circle, hence the factor of 360: 0.6167 becomes 222
// degrees. For a grey it gives -1, which would arrive here as -360, so a caller that expects no
// saturation must check the colour another way. Hues are not compared round the circle: 359.9 and
// 0.1 count as far apart.
void expectHsb(const QColor& color, Hsb expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(color.hsvHueF() * 360, expected.hue, 0.6);
    EXPECT_NEAR(color.hsvSaturationF(), expected.saturation, 0.005);
    EXPECT_NEAR(color.valueF(), expected.brightness, 0.005);
    EXPECT_DOUBLE_EQ(color.alphaF(), 1.0);
}

// Setting a role without naming a colour group writes it for the active, inactive and disabled
// groups alike, so the result does not depend on the group read later.
QPalette paletteWithWindow(QColor window, QColor text) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

TEST(Theme, CategoryColoursFollowTheirTables) {
    struct Case {
        FileCategory category;
        Hsb light;
        Hsb dark;
    };
    // The dark variant keeps the hue, with 0.05 less saturation and 0.18 less brightness:
    // applications go from 0.25 and 0.8 to 0.2 and 0.62.
    const Case cases[] = {
        {FileCategory::applications, {222, 0.25, 0.8}, {222, 0.2, 0.62}},
        {FileCategory::crashReports, {170, 0.4, 0.87}, {170, 0.35, 0.69}},
        {FileCategory::downloads, {32, 0.62, 0.8}, {32, 0.57, 0.62}},
        {FileCategory::packageManagerCaches, {272, 0.4, 0.84}, {272, 0.35, 0.66}},
        // A negative offset takes the light variant below the 0.8 base.
        {FileCategory::virtualMachines, {20, 0.4, 0.76}, {20, 0.35, 0.58}},
        {FileCategory::documents, {350, 0.38, 0.85}, {350, 0.33, 0.67}},
        {FileCategory::systemData, {220, 0.06, 0.8}, {220, 0.01, 0.62}},
        {FileCategory::trash, {120, 0.1, 0.8}, {120, 0.05, 0.62}},
        // 0.03 − 0.05 is clamped to no saturation, never negative.
        {FileCategory::unknown, {220, 0.03, 0.84}, {0, 0, 0.66}},
    };
    for (const auto& c : cases) {
        const auto color = Theme::categoryColor(c.category);
        expectHsb(color.light, c.light, std::string(rawValue(c.category)) + " light");
        if (c.dark.saturation == 0) {
            // A grey has no hue.
            EXPECT_EQ(color.dark.hsvSaturationF(), 0);
            EXPECT_NEAR(color.dark.valueF(), c.dark.brightness, 0.005);
        } else {
            expectHsb(color.dark, c.dark, std::string(rawValue(c.category)) + " dark");
        }
    }
}

TEST(Theme, EveryCategoryHasItsOwnColour) {
    // Taking only a < b compares each pair once and never a category with itself. ADD_FAILURE does
    // not stop the loops, so one run names every clash.
    for (const auto a : fileCategoryTable.allCases())
        for (const auto b : fileCategoryTable.allCases())
            if (a < b && Theme::categoryColor(a) == Theme::categoryColor(b))
                ADD_FAILURE() << rawValue(a) << " and " << rawValue(b) << " share a colour";
}

TEST(Theme, SafetyColoursKeepTheirHueInBothVariants) {
    struct Case {
        SafetyLevel level;
        Hsb light;
        Hsb dark;
    };
    // Unlike the category colours, these get brighter in the dark variant: highRisk goes from 0.72
    // to 0.95.
    const Case cases[] = {
        {SafetyLevel::safe, {142, 0.7, 0.55}, {142, 0.55, 0.78}},
        {SafetyLevel::lowRisk, {170, 0.75, 0.5}, {170, 0.55, 0.78}},
        {SafetyLevel::reviewRequired, {40, 0.9, 0.62}, {40, 0.7, 0.9}},
        {SafetyLevel::unknown, {220, 0.08, 0.45}, {220, 0.08, 0.72}},
        {SafetyLevel::highRisk, {18, 0.85, 0.72}, {18, 0.65, 0.95}},
        {SafetyLevel::protected_, {250, 0.45, 0.55}, {250, 0.35, 0.85}},
    };
    for (const auto& c : cases) {
        const auto color = Theme::safetyColor(c.level);
        expectHsb(color.light, c.light, std::string(name(c.level)) + " light");
        expectHsb(color.dark, c.dark, std::string(name(c.level)) + " dark");
    }
}

TEST(Theme, NeutralColours) {
    expectHsb(Theme::canvasBackground().light, {220, 0.03, 0.965}, "canvas light");
    expectHsb(Theme::canvasBackground().dark, {222, 0.12, 0.13}, "canvas dark");
    // The card colours are translucent, so expectHsb, which demands an alpha of 1, cannot take
    // them.
    EXPECT_EQ(Theme::cardBackground().light, QColor::fromRgbF(1, 1, 1, 0.72f));
    EXPECT_EQ(Theme::cardBackground().dark, QColor::fromRgbF(1, 1, 1, 0.06f));
    EXPECT_EQ(Theme::cardBorder().light, QColor::fromRgbF(0, 0, 0, 0.07f));
    EXPECT_EQ(Theme::cardBorder().dark, QColor::fromRgbF(1, 1, 1, 0.09f));
    // Built once: every caller shares one value.
    EXPECT_EQ(&Theme::cardBorder(), &Theme::cardBorder());
}

TEST(Theme, SecondaryTextReadsOnCardsAndTheCanvasInBothVariants) {
    for (const bool dark : {false, true}) {
        const auto pick = [&](const ThemeColor& color) { return dark ? color.dark : color.light; };
        const auto canvas = pick(Theme::canvasBackground());
        // The card lets the canvas through, so the colour behind the text is a blend: white at
        // 0.72 over the light canvas, at 0.06 over the dark one. The label is blended over each
        // background in the same way, as a contrast ratio holds between two opaque colours.
        const auto card = Contrast::over(pick(Theme::cardBackground()), canvas);
        for (const auto& background : {canvas, card}) {
            SCOPED_TRACE(testing::Message()
                         << (dark ? "dark " : "light ") << background.name().toStdString());
            EXPECT_GE(Contrast::ratio(Contrast::over(pick(Theme::secondaryLabel()), background), background),
                      4.5);
        }
    }
}

TEST(Theme, TheWindowColourDecidesTheVariant) {
    struct Case {
        const char* what;
        QColor window;
        QColor text;
        Appearance appearance;
    };
    // 128 of 255 is 0.502 and 127 is 0.498, so the last two cases hold the switch to half
    // brightness from both sides.
    const Case cases[] = {
        {"light", QColor(236, 236, 236), Qt::black, Appearance::light},
        {"dark", QColor(45, 45, 45), Qt::white, Appearance::dark},
        {"high-contrast light", Qt::white, Qt::black, Appearance::light},
        {"high-contrast dark", Qt::black, Qt::white, Appearance::dark},
        {"mid grey just above half", QColor(128, 128, 128), Qt::black, Appearance::light},
        {"mid grey just below half", QColor(127, 127, 127), Qt::white, Appearance::dark},
    };
    // The level needs variants that differ, or a wrong choice would pass unseen: highRisk has a
    // brightness of 0.72 in light and 0.95 in dark.
    const auto color = Theme::safetyColor(SafetyLevel::highRisk);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto palette = paletteWithWindow(c.window, c.text);
        EXPECT_EQ(appearanceOf(palette), c.appearance);
        EXPECT_EQ(color.resolved(palette), c.appearance == Appearance::dark ? color.dark : color.light);
    }
}

} // namespace
} // namespace sorvik
