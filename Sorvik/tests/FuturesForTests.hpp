// Waiting in a test for work that finishes, or a state that arrives, on the main thread's event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <gtest/gtest.h>

namespace sorvik::testing {

// Runs the event loop until the future is finished; fails the test after ten seconds.
template <class T> void waitFor(const QFuture<T>& future) {
    const QDeadlineTimer deadline(10'000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(future.isFinished()) << "still running after ten seconds";
    // Continuations attached to the future run in the next turn of the loop.
    QCoreApplication::processEvents();
}

// Runs the event loop until the condition holds; false after ten seconds.
template <class Condition> bool eventually(Condition condition) {
    const QDeadlineTimer deadline(10'000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace sorvik::testing
