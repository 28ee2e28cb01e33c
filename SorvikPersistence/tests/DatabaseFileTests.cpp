/*
 * Tries DatabaseFile::open on a named pipe, a symbolic link to that pipe and a link to a real
 * database, each with read-only and read-write access. The pipe cases must end in one particular
 * refusal, the link to the database must give a usable connection. Each attempt runs inside a
 * watchdog that knows the pipe's path, since an open that reached the pipe could wait without end.
 */
#include "NamedPipe.hpp"
#include "RawDatabase.hpp"
#include "SorvikPersistence/DatabaseFile.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/PipeWatchdog.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace sorvik {
namespace {

using namespace sorvik::testing;
using Access = SQLiteConnection::Access;

// SQLite's read-only open of a named pipe waits for a writer, its read-write one fails as a disk
// error: what stands at the path, links followed as SQLite follows them, is looked at first.
TEST(DatabaseFile, OnlyARegularFileIsHandedToSQLite) {
    FixtureBuilder fixture("DatabaseFile");
    RawDatabase(fixture.path("database")).execute("CREATE TABLE t (a)");
    const NamedPipe pipe(fixture.path("pipe"));
    fixture.symbolicLink("link to the database", fixture.path("database"));
    fixture.symbolicLink("link to the pipe", pipe.path());
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"pipe", false}, {"link to the pipe", false}, {"link to the database", true}};
    for (const auto& [name, opens] : cases)
        for (const auto access : {Access::readOnly, Access::readWrite}) {
            SCOPED_TRACE(std::string(name) + (access == Access::readOnly ? ", read-only" : ", read-write"));
            std::optional<SQLiteError> refused;
            EXPECT_TRUE(pipeWatchdog::endsByItself({pipe.path()}, [&] {
                try {
                    const auto connection = DatabaseFile::open(fixture.path(name), access);
                    auto tables = connection->prepare("SELECT count(*) FROM sqlite_master WHERE name = 't'");
                    // A count of 1 shows that the link led to the database made above, not to a
                    // new and empty one.
                    EXPECT_TRUE(tables.step() && tables.integer(0) == 1);
                } catch (const SQLiteError& error) {
                    refused = error;
                }
            }));
            // Without a caught error the text "opened" is compared, so a pipe that was let through
            // fails with a readable difference.
            if (opens)
                EXPECT_FALSE(refused) << refused->detail();
            else
                EXPECT_EQ(refused ? refused->message() : "opened",
                          SQLiteError::openFailed("it is not a regular file").message());
            // Refusing must leave the pipe in place, neither deleted nor replaced by a database
            // file.
            EXPECT_TRUE(pipe.stands());
        }
}

} // namespace
} // namespace sorvik
