/*
 * Checks that an announcement travels through a label in an open window and is dropped when there
 * is none.
 */
#include "Sorvik/Services/AccessibilityAnnouncer.hpp"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(AccessibilityAnnouncer, WithoutAWindowTheMessageIsDropped) {
    // A window left open by another test would take the message and defeat the check.
    ASSERT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_FALSE(announceForAccessibility("Scan finished"));
}

TEST(AccessibilityAnnouncer, TheWindowsStatusLabelCarriesTheMessage) {
    QWidget window;
    window.show();
    AccessibilityAnnouncer announcer;
    announcer.announce("Scan finished");
    announcer.announce("<b>3 items</b> moved");

    const auto labels = window.findChildren<QLabel*>();
    // Both messages share one label, which keeps the later text and shows its tags literally.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "<b>3 items</b> moved");
    EXPECT_EQ(labels.front()->accessibleName(), "<b>3 items</b> moved");
    EXPECT_EQ(labels.front()->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace sorvik
