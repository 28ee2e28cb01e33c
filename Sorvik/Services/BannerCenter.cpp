/*
 * Keeps at most one banner, each with a timer of its own that is never cancelled.
 */
#include "Sorvik/Services/BannerCenter.hpp"

#include <QTimer>

namespace sorvik {

BannerCenter::BannerCenter(std::shared_ptr<Announcer> announcer, std::chrono::milliseconds life,
                           QObject* parent)
    : QObject(parent), announcer_(std::move(announcer)), life_(life) {}

void BannerCenter::show(const QString& message, const QString& symbolName, std::optional<AppSection> opens) {
    const auto id = Uuid::random();
    setCurrent(Banner{id, message, symbolName, opens});
    announcer_->announce(message);
    // The centre is the timer's context: a centre already gone is never touched.
    QTimer::singleShot(life_, Qt::PreciseTimer, this, [this, id] {
        // A replaced banner's timer still fires, so the ids must match. With a life of 3000 ms, A
        // shown at 0 and B at 2000, A's timer leaves B alone until 5000.
        if (current_ && current_->id == id)
            setCurrent(std::nullopt);
    });
}

void BannerCenter::setCurrent(std::optional<Banner> banner) {
    if (banner == current_)
        return;
    current_ = std::move(banner);
    emit currentChanged();
}

} // namespace sorvik
