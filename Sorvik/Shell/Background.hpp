// Long work away from the main thread, with its result handed back through the event loop: the
// controllers' one way to run library calls that touch the disk or the database.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <type_traits>
#include <utility>

namespace sorvik {

// Runs `work` on the global thread pool, then `deliver` with its result on the main thread, unless
// `receiver` has been destroyed by then. The future finishes once the result is delivered or dropped.
template <class Work, class Deliver>
QFuture<void> runInBackground(QObject* receiver, Work work, Deliver deliver) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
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

} // namespace sorvik
