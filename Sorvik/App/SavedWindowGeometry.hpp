// Where the main window's size and position are kept between launches: one small file among the
// user defaults ("mainWindowGeometry.json") holding the window system's description of the frame.
// A file that cannot be read counts as none; it is moved aside before the next save.
#pragma once

#include "SorvikPersistence/StoredDocument.hpp"

#include <QByteArray>
#include <optional>
#include <string>

namespace sorvik {

// Main thread only.
class SavedWindowGeometry {
public:
    static constexpr const char* key = "mainWindowGeometry";
    static constexpr std::size_t sizeLimit = 16 * 1024;

    // The file in the user defaults folder.
    static std::string defaultPath();

    explicit SavedWindowGeometry(std::string path) : document_(std::move(path), sizeLimit) {}

    // What `QWidget::saveGeometry` gave at the last save; none before the first.
    std::optional<QByteArray> load();
    // Failing to write is logged: the next launch then opens at the fitted first size.
    void save(const QByteArray& geometry);

private:
    StoredDocument document_;
};

} // namespace sorvik
