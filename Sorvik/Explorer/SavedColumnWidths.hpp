// Where the widths the user gave the explorer list's columns are kept between launches: one small
// file among the user defaults ("explorerColumnWidths.json") mapping a column's identifier to its
// width in points. A file that cannot be read counts as none; it is moved aside before the next save.
#pragma once

#include "SorvikPersistence/StoredDocument.hpp"

#include <map>
#include <string>

namespace sorvik {

// Main thread only.
class SavedColumnWidths {
public:
    using Widths = std::map<std::string, int>;

    static constexpr const char* key = "explorerColumnWidths";
    static constexpr std::size_t sizeLimit = 4 * 1024;
    // Wider widths are not kept: no screen shows them.
    static constexpr int maximumWidth = 8000;

    // The file in the user defaults folder.
    static std::string defaultPath();

    explicit SavedColumnWidths(std::string path) : document_(std::move(path), sizeLimit) {}

    // Only widths from 1 to the maximum; nothing before the first save.
    Widths load();
    // Failing to write is logged: the columns then fit their content at the next launch.
    void save(const Widths& widths);

private:
    StoredDocument document_;
};

} // namespace sorvik
