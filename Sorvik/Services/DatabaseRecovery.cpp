#include "Sorvik/Services/DatabaseRecovery.hpp"

#include <QMetaObject>
#include <utility>

namespace sorvik {

DatabaseRecovery::DatabaseRecovery(std::shared_ptr<SQLiteStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    if (!store_)
        return;
    if (const auto opening = store_->recovery())
        text_ = SQLiteStore::describe(*opening);
    // The destructor stops the listener before this goes, and Qt drops the calls still queued.
    store_->onRecovery([this](const SQLiteStore::Recovery& recovery) {
        QMetaObject::invokeMethod(
            this, [this, text = SQLiteStore::describe(recovery)]() mutable { setText(std::move(text)); },
            Qt::QueuedConnection);
    });
}

DatabaseRecovery::~DatabaseRecovery() {
    if (store_)
        store_->onRecovery({});
}

void DatabaseRecovery::setText(std::string text) {
    text_ = std::move(text);
    emit recovered();
}

} // namespace sorvik
