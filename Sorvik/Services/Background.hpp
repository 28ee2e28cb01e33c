// Long work away from the main thread, with its result handed back through the event loop: the
// controllers' one way to run library calls that touch the disk or the database.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorvik {

// A promise already started, shared by the work that finishes it.
inline std::shared_ptr<QPromise<void>> startedPromise() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

// Runs `work` on the global thread pool, then `deliver` with its result on the main thread, unless
// `receiver` has been destroyed by then. The future finishes once the result is delivered or dropped.
template <class Work, class Deliver>
QFuture<void> runInBackground(QObject* receiver, Work work, Deliver deliver) {
    auto promise = startedPromise();
    auto future = promise->future();
    QThreadPool::globalInstance()->start([receiver = QPointer<QObject>(receiver), work = std::move(work),
                                          deliver = std::move(deliver), promise]() mutable {
        auto handOver = [&](auto give) {
            // The application object outlives every receiver, so the hop happens even when the
            // receiver is gone, and the promise is always finished.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [receiver, give = std::move(give), promise]() mutable {
                    if (receiver)
                        give();
                    promise->finish();
                },
                Qt::QueuedConnection);
        };
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            handOver([deliver = std::move(deliver)]() mutable { deliver(); });
        } else {
            handOver(
                [deliver = std::move(deliver), result = work()]() mutable { deliver(std::move(result)); });
        }
    });
    return future;
}

// Waits until every work started by `runInBackground` has ended, its result delivered or not. Once
// the application object has gone there is nothing to wait for: it drained the global pool on its
// way out and destroyed it.
inline void waitForBackgroundWork() {
    if (auto* pool = QThreadPool::globalInstance())
        pool->waitForDone();
}

using Step = std::function<QFuture<void>()>;

namespace detail {

struct StepSequence {
    std::vector<Step> steps;
    std::size_t next = 0;
    QPromise<void> promise;
};

inline void startNextStep(QObject* context, const std::shared_ptr<StepSequence>& sequence) {
    if (sequence->next == sequence->steps.size()) {
        sequence->promise.finish();
        return;
    }
    const auto step = sequence->steps[sequence->next++];
    // Owned by the context: when it goes, the watcher and the rest of the sequence go with it.
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context, [watcher, context, sequence] {
        watcher->deleteLater();
        startNextStep(context, sequence);
    });
    watcher->setFuture(step());
}

} // namespace detail

// Starts each step on the main thread once the future of the one before it has finished. The future
// finishes after the last step, or cancelled when `context` is destroyed first.
inline QFuture<void> runInOrder(QObject* context, std::vector<Step> steps) {
    auto sequence = std::make_shared<detail::StepSequence>();
    sequence->steps = std::move(steps);
    sequence->promise.start();
    auto future = sequence->promise.future();
    detail::startNextStep(context, sequence);
    return future;
}

} // namespace sorvik
