/*
 * Checks the strip that sums up a finished or broken-off scan: its status text and symbol, the
 * scope's name, the button for unreadable items and the warning about a failed save. Each test
 * makes a session with the helper, builds a strip from it with an optional warning and a callback,
 * and reads the parts back. The expected texts are exact, so the fixture first fixes the locale
 * and the time zone for ICU and for Qt.
 */
#include "ShownToolTip.hpp"
#include "Sorvik/Scan/StatusStrip.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QLocale>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

const Date started = Date::fromUnixSeconds(1704456000); // 2024-01-05 12:00 UTC

// The scope's name holds a tag, so each strip made from such a session has a name that would look
// different if it were read as markup.
ScanSession sessionOf(ScanSessionState state, std::optional<Date> finished, std::int64_t issues = 0) {
    ScanSession session;
    session.scope.displayName = "Home <b>folder</b>";
    session.startedAt = started;
    session.finishedAt = finished;
    session.state = state;
    session.summary.issueCount = issues;
    return session;
}

// Dates and grouped numbers depend on the locale and the time zone, so a machine set up
// differently would fail without these settings. Qt's default locale belongs to the whole process,
// so the destructor puts the system's one back for the tests that follow.
struct StatusStripTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    StatusStripTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~StatusStripTest() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(StatusStripTest, TheStatusTextNamesTheOutcomeTheDateAndForACompletedScanItsDuration) {
    struct Case {
        ScanSessionState state;
        std::optional<Date> finished;
        QString expected;
    };
    const Case cases[] = {
        {ScanSessionState::completed, started.adding(75),
         "Completed Jan 5, 2024, 12:01\u202fPM · 1 min, 15 sec"},
        {ScanSessionState::completed, started.adding(3700),
         "Completed Jan 5, 2024, 1:01\u202fPM · 61 min, 40 sec"},
        // Without a finish time: the start date and an empty duration.
        {ScanSessionState::completed, std::nullopt, "Completed Jan 5, 2024, 12:00\u202fPM · "},
        // Partial results never show a duration.
        {ScanSessionState::cancelled, started.adding(75),
         "Cancelled (partial results) · Jan 5, 2024, 12:01\u202fPM"},
        {ScanSessionState::interrupted, std::nullopt,
         "Interrupted (partial results) · Jan 5, 2024, 12:00\u202fPM"},
        {ScanSessionState::failed, started.adding(2), "Failed · Jan 5, 2024, 12:00\u202fPM"},
    };
    for (const auto& c : cases) {
        const auto session = sessionOf(c.state, c.finished);
        EXPECT_EQ(StatusStrip::statusText(session), c.expected) << rawValue(c.state);
        // The text is checked in the strip as well as from the static function, so the two cannot
        // drift apart.
        StatusStrip strip(session, std::nullopt, [] {});
        EXPECT_EQ(strip.status(), c.expected);
    }
}

TEST_F(StatusStripTest, ACompletedScanIsMarkedGreenAnyOtherOrange) {
    // Each state gets the same finish time, so the symbol can differ only because of the state. A
    // state added to the table is expected to be marked as not completed.
    for (const auto state : scanSessionStateTable.allCases()) {
        StatusStrip strip(sessionOf(state, started.adding(1)), std::nullopt, [] {});
        const bool completed = state == ScanSessionState::completed;
        EXPECT_EQ(strip.statusSymbol().symbolName(),
                  completed ? "checkmark.circle.fill" : "exclamationmark.circle.fill")
            << rawValue(state);
    }
}

TEST_F(StatusStripTest, TheScopeNameIsShownVerbatim) {
    StatusStrip strip(sessionOf(ScanSessionState::completed, std::nullopt), std::nullopt, [] {});
    EXPECT_EQ(strip.scopeName(), "Home <b>folder</b>");
    EXPECT_EQ(strip.findChild<QLabel*>("scanStatusText")->textFormat(), Qt::PlainText);
}

// The three counts cover no button, the singular and the plural with a grouped number.
TEST_F(StatusStripTest, TheIssuesButtonAppearsFromOneIssueAndOpensDiagnostics) {
    struct Case {
        std::int64_t issues;
        std::optional<QString> label;
    };
    const Case cases[] = {
        {0, std::nullopt}, {1, "1 item could not be read"}, {1234, "1,234 items could not be read"}};
    for (const auto& c : cases) {
        int opened = 0;
        StatusStrip strip(sessionOf(ScanSessionState::completed, std::nullopt, c.issues), std::nullopt,
                          [&] { ++opened; });
        // Compares presence in both directions, then leaves the case without a button before the
        // pointer is used. It has to be an ASSERT, since going on after a mismatch would
        // dereference null.
        ASSERT_EQ(strip.issuesButton() != nullptr, c.label.has_value()) << c.issues;
        if (!c.label)
            continue;
        EXPECT_EQ(strip.issuesButton()->text(), *c.label);
        strip.issuesButton()->click();
        EXPECT_EQ(opened, 1);
    }
}

// The two messages could go wrong in different ways: "<full>" would vanish as an unknown tag,
// while the quotes and the ampersand, without any "<", could be shown as entities. The accessible
// name is not markup, so it carries the message unescaped.
TEST_F(StatusStripTest, AFailedSaveShowsAWarningMarkWithTheWarningAsHelp) {
    StatusStrip plain(sessionOf(ScanSessionState::completed, std::nullopt), std::nullopt, [] {});
    EXPECT_EQ(plain.warningSymbol(), nullptr);
    StatusStrip warned(sessionOf(ScanSessionState::completed, std::nullopt),
                       QString("The scan could not be saved: disk <full>."), [] {});
    ASSERT_NE(warned.warningSymbol(), nullptr);
    EXPECT_EQ(warned.warningSymbol()->symbolName(), "externaldrive.badge.exclamationmark");
    EXPECT_EQ(testing::shownToolTip(warned.warningSymbol()->toolTip()),
              "The scan could not be saved: disk <full>.");
    StatusStrip named(sessionOf(ScanSessionState::completed, std::nullopt),
                      QString("The scan could not be saved to \"Data & Backups\"."), [] {});
    EXPECT_EQ(testing::shownToolTip(named.warningSymbol()->toolTip()),
              "The scan could not be saved to \"Data & Backups\".");
    EXPECT_EQ(warned.warningSymbol()->accessibleName(), "The scan could not be saved: disk <full>.");
}

} // namespace
} // namespace sorvik
