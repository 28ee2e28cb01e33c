/*
 * Checks that runInBackground does its work off the calling thread, then hands the result back on
 * that thread while the receiver still exists.
 */
#include "FuturesForTests.hpp"
#include "Sorvik/Services/Background.hpp"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

TEST(Background, TheResultIsDeliveredOnTheMainThread) {
    QObject receiver;
    QThread* workedOn = nullptr;
    QThread* deliveredOn = nullptr;
    int delivered = 0;
    // Both lambdas capture locals by reference, so the wait below must finish before the test
    // returns.
    const auto future = runInBackground(
        &receiver,
        [&] {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            deliveredOn = QThread::currentThread();
            delivered = value;
        });
    testing::waitFor(future);
    EXPECT_EQ(delivered, 42);
    EXPECT_NE(workedOn, QThread::currentThread());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST(Background, NothingIsDeliveredToAReceiverThatIsGoneAndTheFutureStillFinishes) {
    auto receiver = std::make_unique<QObject>();
    bool ran = false;
    bool delivered = false;
    const auto future = runInBackground(
        receiver.get(), [&] { ran = true; }, [&] { delivered = true; });
    // Destroyed before waitFor gets a chance to process events, so a delivery queued for the
    // receiver has nowhere to go, while the work itself must still run.
    receiver.reset();
    testing::waitFor(future);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(delivered);
}

} // namespace
} // namespace sorvik
