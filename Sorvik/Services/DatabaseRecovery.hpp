// What became of a damaged scan database, for the user: the store moves the file aside when it
// finds it damaged at opening, or when an operation meets the damage later in the run, or says why
// it could not (see SQLiteStore). The store tells of a later one on its worker; the text changes and
// `recovered` is emitted on the main thread. Lives on the main thread.
#pragma once

#include "SorvikPersistence/SQLiteStore.hpp"

#include <QObject>
#include <memory>
#include <optional>
#include <string>

namespace sorvik {

class DatabaseRecovery final : public QObject {
    Q_OBJECT

public:
    // The store's, or none when the data lives in memory, which is never damaged.
    explicit DatabaseRecovery(std::shared_ptr<SQLiteStore> store, QObject* parent = nullptr);
    DatabaseRecovery(const DatabaseRecovery&) = delete;
    DatabaseRecovery& operator=(const DatabaseRecovery&) = delete;
    // The store tells nothing more once this is gone.
    ~DatabaseRecovery() override;

    // The last recovery as the store describes it, naming the file moved aside or why it could not
    // be; none without one.
    const std::optional<std::string>& text() const { return text_; }
    // The last recovery could not replace the damaged file, which stays for the next launch.
    bool failed() const { return failed_; }

signals:
    // The store recovered, or failed to, during the run; the text says which.
    void recovered();

private:
    void setRecovery(const SQLiteStore::Recovery& recovery);

    std::shared_ptr<SQLiteStore> store_;
    std::optional<std::string> text_;
    bool failed_ = false;
};

} // namespace sorvik
