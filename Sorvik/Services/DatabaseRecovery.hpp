// What became of a damaged scan database, for the user: the store moves the file aside when it
// finds it damaged at opening, or when an operation meets the damage later in the run (see
// SQLiteStore). The store tells of a later one on its worker; the text changes and `recovered` is
// emitted on the main thread. Lives on the main thread.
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

    // The last recovery as the store describes it, naming the file moved aside; none without one.
    const std::optional<std::string>& text() const { return text_; }

signals:
    // The store recovered during the run; the text names the file moved aside.
    void recovered();

private:
    void setText(std::string text);

    std::shared_ptr<SQLiteStore> store_;
    std::optional<std::string> text_;
};

} // namespace sorvik
