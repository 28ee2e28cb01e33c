/*
 * Checks the table of app sections against a hand-written list, so that order, raw strings, titles
 * and inspector support cannot drift unnoticed. One loop drives the checks for each section, and
 * two lookups that must fail follow it.
 */
#include "Sorvik/Services/AppSection.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(AppSection, SectionsHaveTheirRawValuesTitlesAndInspectorColumn) {
    struct Case {
        AppSection section;
        std::string_view raw;
        QString title;
    };
    const Case cases[] = {
        {AppSection::overview, "overview", "Overview"},
        {AppSection::explorer, "explorer", "Explorer"},
        {AppSection::suggestions, "suggestions", "Suggestions"},
        {AppSection::duplicates, "duplicates", "Duplicates"},
        {AppSection::uninstall, "uninstall", "Uninstall"},
        {AppSection::review, "review", "Cleanup Review"},
        {AppSection::history, "history", "History"},
        {AppSection::diagnostics, "diagnostics", "Diagnostics"},
    };
    // Stops the test on a size mismatch, because the loop indexes both arrays with the same i and
    // could otherwise read past the end of allAppSections.
    ASSERT_EQ(std::size(cases), allAppSections.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(allAppSections[i], c.section) << c.raw;
        EXPECT_EQ(rawValue(c.section), c.raw);
        EXPECT_EQ(appSectionFromRawValue(c.raw), c.section);
        EXPECT_EQ(title(c.section), c.title);
        EXPECT_EQ(supportsInspector(c.section),
                  c.section == AppSection::explorer || c.section == AppSection::suggestions)
            << c.raw;
    }
    // Lookup is case-sensitive: "history" is found, its title "History" is not.
    EXPECT_FALSE(appSectionFromRawValue("History"));
    EXPECT_FALSE(appSectionFromRawValue(""));
}

} // namespace
} // namespace sorvik
