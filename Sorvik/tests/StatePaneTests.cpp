/*
 * Exercises a layout that holds one state widget at a time and swaps it for another or for
 * nothing. The fixture puts the pane in the column of a real window, because focus, visibility and
 * position mean something only there. One test replaces a state from inside its own button's
 * click; the other measures what a state does to the widget below it.
 */
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/StatePane.hpp"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The order of the members matters when they are destroyed. The button and the pane go first and
// detach themselves; if the window or the column went before them, it would delete them as its
// children and they would be destroyed twice.
struct StatePaneTest : ::testing::Test {
    QWidget window;
    QVBoxLayout column{&window};
    StatePane pane;
    // Joins the window after the first state, so that it follows that state in the focus chain: where
    // the focus would go if nothing handed it on.
    QPushButton later{"Later"};

    StatePaneTest() {
        column.addLayout(&pane);
        window.resize(400, 300);
    }

    // A state whose one button replaces it with `next` while its click is handled.
    std::unique_ptr<EmptyStateView> replacedOnClick(std::function<std::unique_ptr<QWidget>()> next) {
        // The action keeps its own copy of `next`, since the argument is gone by the time of the
        // click.
        return std::make_unique<EmptyStateView>("Start", "A first step.", "sparkles", QString("Start"),
                                                [this, next] { pane.setState(next()); });
    }
};

TEST_F(StatePaneTest, AButtonThatReplacesItsStateOutlivesItsClickAndHandsOnTheFocus) {
    window.show();
    // A widget receives the keyboard focus only in an active window, so the test cannot go on
    // without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pane.setState(replacedOnClick([] {
        return std::make_unique<EmptyStateView>("Working", "Under way.", "sparkles", QString("Cancel"),
                                                [] {});
    }));
    column.addWidget(&later);
    later.show();
    // A QPointer becomes null when its object is deleted, so the old button can be asked about
    // after its state has been replaced.
    QPointer<QPushButton> start = pane.stateAs<EmptyStateView>()->actionButton();
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Space);

    auto* cancel = pane.stateAs<EmptyStateView>()->actionButton();
    ASSERT_NE(cancel, start.data());
    EXPECT_EQ(QApplication::focusWidget(), cancel) << "the keyboard's place moves to the new state";
    ASSERT_FALSE(start.isNull()) << "the replaced state is kept until its click is over";
    EXPECT_FALSE(start->isVisible());
    // Deferred deletions wait for the event loop, which does not run in this test, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(start.isNull()) << "and deleted at the next turn of the event loop";
}

TEST_F(StatePaneTest, AStateShowsAtOnceAndWithoutOneThePlaceTakesNoRoom) {
    column.addWidget(&later);
    window.show();
    column.activate();
    // The layout is activated first because positions are otherwise updated only later. This is
    // the button's place with no state, and it has to return there once the state is removed.
    const int alone = later.y();
    pane.setState(std::make_unique<QWidget>());
    EXPECT_TRUE(pane.state()->isVisible()) << "shown at once, not at the layout's next turn";
    column.activate();
    EXPECT_NE(later.y(), alone) << "the state takes its share of the window";
    pane.setState(nullptr);
    EXPECT_EQ(pane.state(), nullptr);
    EXPECT_TRUE(pane.isEmpty());
    column.activate();
    EXPECT_EQ(later.y(), alone);
}

} // namespace
} // namespace sorvik
