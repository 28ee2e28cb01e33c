// The focus ring: it marks the control the keyboard moved to, never one a click chose, keeps to the
// control's edge as it changes, stays above what the control adds, and survives the control.
#include "Sorvik/Components/FocusRing.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

// Members are destroyed in reverse order, so the buttons leave the window before it goes; declared
// ahead of it, they would be deleted by the window as its children. The ring goes last, after
// every control it may have marked.
struct FocusRingTest : ::testing::Test {
    FocusRing ring;
    QWidget window;
    QVBoxLayout column{&window};
    QPushButton first{"First"};
    QPushButton second{"Second"};

    FocusRingTest() {
        column.addWidget(&first);
        column.addWidget(&second);
        window.resize(300, 200);
        window.show();
        // Controls only gain the keyboard focus in an active window, so being exposed would not be
        // enough.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The visible ring in a control, or null. A hidden frame counts as none, and a ring around a
    // nested child is not mistaken for the control's own.
    QWidget* frameIn(QWidget& control) const {
        auto* frame = control.findChild<QWidget*>("focusRing", Qt::FindDirectChildrenOnly);
        return frame && frame->isVisible() ? frame : nullptr;
    }
};

TEST_F(FocusRingTest, ShowsForTheKeyboardAndNotForTheMouse) {
    const struct {
        Qt::FocusReason reason;
        bool ringed;
    } cases[] = {
        {Qt::TabFocusReason, true},
        {Qt::BacktabFocusReason, true},
        {Qt::ShortcutFocusReason, true},
        {Qt::MouseFocusReason, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Puts the focus elsewhere without a ring, so that each case starts alike and the next
        // call is a real change of focus.
        first.setFocus(Qt::MouseFocusReason);
        second.setFocus(c.reason);
        EXPECT_EQ(ring.target(), c.ringed ? &second : nullptr);
        EXPECT_EQ(frameIn(second) != nullptr, c.ringed);
        EXPECT_EQ(frameIn(first), nullptr);
    }
}

TEST_F(FocusRingTest, ProgrammaticFocusKeepsTheWayTheUserLastMoved) {
    second.setFocus(Qt::MouseFocusReason);
    first.setFocus(Qt::TabFocusReason);
    // A focus set by code names no device, so the ring follows the last one used: shown after Tab,
    // absent after the click below.
    second.setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ring.target(), &second);
    QTest::mouseClick(&first, Qt::LeftButton);
    EXPECT_EQ(ring.target(), nullptr);
    second.setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ring.target(), nullptr);
}

TEST_F(FocusRingTest, TabMovesTheRingAndLeavingTheFocusTakesItAway) {
    first.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&first, Qt::Key_Tab);
    ASSERT_TRUE(second.hasFocus());
    EXPECT_EQ(ring.target(), &second);
    second.clearFocus();
    EXPECT_EQ(ring.target(), nullptr);
}

TEST_F(FocusRingTest, CoversTheControlAsItChangesAndStaysAboveItsChildren) {
    second.setFocus(Qt::TabFocusReason);
    auto* frame = frameIn(second);
    ASSERT_NE(frame, nullptr);
    // The frame is a child of the button, so its geometry is in the button's coordinates and can
    // equal rect().
    EXPECT_EQ(frame->geometry(), second.rect());
    // Only the band along the edge belongs to the ring; the middle of the control takes clicks.
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(frame->mask().contains(second.rect().center()));
    EXPECT_TRUE(frame->mask().contains(QPoint(0, 0)));

    second.setMinimumHeight(second.height() + 40);
    // The layout resizes the button in a later turn of the event loop; only then can the frame be
    // expected to follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.height() == second.minimumHeight(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == second.rect(); }));

    auto* badge = new QLabel("new", &second); // owned by the button
    badge->show();
    // Among sibling widgets the last child is the topmost. The badge was added after the frame, so
    // the ring has to move back above it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.children().last() == frame; }));
}

TEST_F(FocusRingTest, SurvivesTheControlItSurrounds) {
    auto third = std::make_unique<QPushButton>("Third");
    column.addWidget(third.get());
    third->show();
    third->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ring.target(), third.get());
    // Deleting the button takes it out of the window and layout and takes its child frame along;
    // the ring must forget both and still mark the next control.
    third.reset();
    EXPECT_EQ(ring.target(), nullptr);
    first.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ring.target(), &first);
    EXPECT_NE(frameIn(first), nullptr);
}

} // namespace
} // namespace sorvik
