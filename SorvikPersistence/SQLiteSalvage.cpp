#include "SorvikPersistence/SQLiteSalvage.hpp"

#include "SorvikPersistence/SQLiteError.hpp"

#include <cstdint>
#include <limits>
#include <optional>

namespace sorvik::SQLiteSalvage {

namespace {

using RowID = std::int64_t;
constexpr RowID lastRowID = std::numeric_limits<RowID>::max();

struct Reader {
    SQLiteConnection& connection;
    const std::string& sql;
    int rowidColumn;

    // Reads the rows after `after` up to the table's end (true) or the first that cannot be read
    // (false), moving `after` past each row read.
    bool readFrom(RowID& after, const std::function<void(const SQLiteStatement&)>& row) const {
        auto statement = connection.prepare(sql);
        statement.bindInteger(1, after);
        try {
            while (statement.step()) {
                const auto id = statement.integer(rowidColumn);
                if (id <= after)
                    return false;
                after = id;
                row(statement);
            }
            return true;
        } catch (const SQLiteError& error) {
            if (!error.reportsDamage())
                throw;
            return false;
        }
    }

    // Whether reading after this rowid gets past its first row, or finds the table's end.
    bool readsAfter(RowID after) const {
        auto statement = connection.prepare(sql);
        statement.bindInteger(1, after);
        try {
            return !statement.step() || statement.integer(rowidColumn) > after;
        } catch (const SQLiteError& error) {
            if (!error.reportsDamage())
                throw;
            return false;
        }
    }

    // The first rowid after `after` from which reading works again; none when it never does. A
    // damaged page hides a run of rowids: steps that double find a rowid past the run, halving
    // ones then find where the run ends.
    std::optional<RowID> resumption(RowID after) const {
        RowID failing = after;
        RowID working = after;
        for (RowID step = 1;; step *= 2) {
            if (after > lastRowID - step)
                return std::nullopt;
            if (readsAfter(after + step)) {
                working = after + step;
                break;
            }
            failing = after + step;
            if (step > lastRowID / 2)
                return std::nullopt;
        }
        while (working - failing > 1) {
            const RowID middle = failing + (working - failing) / 2;
            (readsAfter(middle) ? working : failing) = middle;
        }
        return working;
    }
};

} // namespace

bool readRows(SQLiteConnection& connection, const std::string& selectAfter, int rowidColumn,
              const std::function<void(const SQLiteStatement&)>& row) {
    const Reader reader{connection, selectAfter, rowidColumn};
    RowID after = std::numeric_limits<RowID>::min();
    bool whole = true;
    while (!reader.readFrom(after, row)) {
        whole = false;
        const auto resumed = reader.resumption(after);
        if (!resumed)
            break;
        after = *resumed;
    }
    return whole;
}

} // namespace sorvik::SQLiteSalvage
