// Damage done to a closed database file as a failing disk does it, for the tests of what a launch
// makes of it: whole pages overwritten, found through the file's own catalogue of pages.
#pragma once

#include <cstdint>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace sorvik::testing {

// The first column of every row the query gives on the closed file, as whole numbers.
inline std::vector<std::int64_t> pageNumbers(const std::string& path, const std::string& sql) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
    std::vector<std::int64_t> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return pages;
}

// The page that roots the table.
inline std::int64_t rootPage(const std::string& path, const std::string& table) {
    const auto pages = pageNumbers(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
    return pages.empty() ? 0 : pages.front();
}

// The pages that hold the table's rows, in the order of the table.
inline std::vector<std::int64_t> leafPages(const std::string& path, const std::string& table) {
    return pageNumbers(path, "SELECT pageno FROM dbstat WHERE name = '" + table +
                                 "' AND pagetype = 'leaf' ORDER BY path");
}

inline void damagePage(const std::string& path, std::int64_t page) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>((page - 1) * 4096));
    const std::string bytes(4096, '\xff');
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// As a run that met the damage leaves the file: its next opening checks every page.
inline void markFoundDamaged(const std::string& path) {
    std::ofstream(path + "-check");
}

} // namespace sorvik::testing
