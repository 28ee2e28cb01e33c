/*
 * Keeps the text and failure flag of the latest recovery, read from the store at construction and
 * then updated by its listener.
 */
#include "Sorvik/Services/DatabaseRecovery.hpp"

#include <QMetaObject>
#include <utility>

namespace sorvik {

DatabaseRecovery::DatabaseRecovery(std::shared_ptr<SQLiteStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    if (!store_)
        return;
    if (const auto opening = store_->recovery()) {
        text_ = SQLiteStore::describe(*opening);
        failed_ = opening->failure.has_value();
    }
    // The destructor stops the listener before this goes, and Qt drops the calls still queued.
    store_->onRecovery([this](const SQLiteStore::Recovery& recovery) {
        // The listener runs on the store's worker, so the recovery is copied into a queued call
        // and the fields change only on this object's thread.
        QMetaObject::invokeMethod(
            this, [this, recovery] { setRecovery(recovery); }, Qt::QueuedConnection);
    });
}

DatabaseRecovery::~DatabaseRecovery() {
    if (store_)
        store_->onRecovery({});
}

void DatabaseRecovery::setRecovery(const SQLiteStore::Recovery& recovery) {
    // Both fields change before the signal, so slots read a matching pair.
    text_ = SQLiteStore::describe(recovery);
    failed_ = recovery.failure.has_value();
    emit recovered();
}

} // namespace sorvik
