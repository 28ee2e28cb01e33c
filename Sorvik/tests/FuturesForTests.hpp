// Waiting in a test for work that finishes, or a state that arrives, on the main thread's event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <gtest/gtest.h>

namespace sorvik::testing {

// Generous, for a small machine busy with a parallel test run: a wait ends as soon as its work does.
constexpr int patience = 30'000;

// Runs the event loop until the future is finished; fails the test after thirty seconds.
template <class T> void waitFor(const QFuture<T>& future) {
    const QDeadlineTimer deadline(patience);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(future.isFinished()) << "still running after thirty seconds";
    // Continuations attached to the future run in the next turn of the loop.
    QCoreApplication::processEvents();
}

// Runs the event loop until the condition holds; false after thirty seconds.
template <class Condition> bool eventually(Condition condition) {
    const QDeadlineTimer deadline(patience);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace sorvik::testing
