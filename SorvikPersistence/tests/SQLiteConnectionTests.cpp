/*
 * Runs real SQL through the connection and statement wrappers and compares the values and errors
 * that come back. A statement comes from its connection's prepare, takes parameters numbered from
 * 1, is stepped, and then gives its columns numbered from 0. Tests that need a path or a read-only
 * file use a fixture folder; the other connections live in memory. Expected failures go through
 * one helper, which hands the caught error back so that its case and detail can be compared
 * separately.
 */
#include "SorvikPersistence/SQLiteConnection.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Returns a copy of the SQLiteError, so the caller can check it after the failed object is gone.
// Without a throw it records a failure and still returns an error, because the caller needs a
// value to go on; an exception of another type passes through to the test.
SQLiteError thrownBy(auto&& body) {
    try {
        body();
    } catch (const SQLiteError& error) {
        return error;
    }
    ADD_FAILURE() << "no SQLiteError";
    return SQLiteError::statementFailed("none");
}

TEST(SQLiteConnection, MemoryDatabaseWorksWithoutAFile) {
    SQLiteConnection connection(SQLiteConnection::memoryPath);
    connection.execute("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2);");
    auto statement = connection.prepare("SELECT sum(v) FROM t");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.integer(0), 3);
}

TEST(SQLiteConnection, OpeningInAMissingFolderFailsWithSQLitesMessage) {
    FixtureBuilder fixture("SQLiteConnection");
    const auto error = thrownBy([&] { SQLiteConnection(fixture.path("missing/db.sqlite")); });
    EXPECT_EQ(error.which(), SQLiteError::Case::openFailed);
    EXPECT_EQ(error.detail(), "unable to open database file");
}

TEST(SQLiteConnection, ReadOnlyConnectionsNeitherCreateNorWrite) {
    FixtureBuilder fixture("SQLiteConnection");
    const auto path = fixture.path("db.sqlite");
    // This has to run before the file is created below: it shows that a read-only opening of an
    // absent path fails instead of making an empty database.
    const auto missing = thrownBy([&] { SQLiteConnection(path, SQLiteConnection::Access::readOnly); });
    EXPECT_EQ(missing.which(), SQLiteError::Case::openFailed);

    SQLiteConnection(path).execute("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (4);");
    SQLiteConnection reader(path, SQLiteConnection::Access::readOnly);
    auto statement = reader.prepare("SELECT v FROM t");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.integer(0), 4);
    const auto write = thrownBy([&] { reader.execute("INSERT INTO t VALUES (5)"); });
    EXPECT_EQ(write.detail(), "attempt to write a readonly database");
}

TEST(SQLiteConnection, PreparingTheSameTextGivesTheCachedStatementWithoutItsBindings) {
    SQLiteConnection connection(SQLiteConnection::memoryPath);
    const std::string sql = "SELECT ?1";
    {
        // The scope ends the first statement before its text is prepared again. Were 42 still
        // bound to the reused statement, the second step would give 42 instead of NULL.
        auto statement = connection.prepare(sql);
        statement.bindInteger(1, 42);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.integer(0), 42);
    }
    auto again = connection.prepare(sql);
    ASSERT_TRUE(again.step());
    EXPECT_TRUE(again.isNull(0)) << "the earlier binding is cleared";
}

TEST(SQLiteConnection, FailuresCarrySQLitesOwnText) {
    SQLiteConnection connection(SQLiteConnection::memoryPath);
    const auto syntax = thrownBy([&] { connection.execute("CREAT TABLE t (v)"); });
    EXPECT_EQ(syntax.which(), SQLiteError::Case::statementFailed);
    EXPECT_EQ(syntax.detail(), "near \"CREAT\": syntax error");
    const auto missing = thrownBy([&] { connection.prepare("SELECT * FROM nowhere"); });
    EXPECT_EQ(missing.detail(), "no such table: nowhere");
    connection.execute("CREATE TABLE t (v INTEGER NOT NULL)");
    // Preparing succeeds, since the missing value is not known yet; the unbound ?1 counts as NULL,
    // and the constraint fails at the step.
    const auto step = thrownBy([&] {
        auto statement = connection.prepare("INSERT INTO t VALUES (?1)");
        statement.step();
    });
    EXPECT_EQ(step.detail(), "NOT NULL constraint failed: t.v");
}

TEST(SQLiteConnection, TextsKeepTheirBytesAndEmptyValuesAreNotNull) {
    SQLiteConnection connection(SQLiteConnection::memoryPath);
    // The length 9 takes in the literal's closing NUL after its 8 bytes, so a zero byte has to
    // survive as well as bytes that are not valid UTF-8.
    const std::string bytes("caf\xe9\xff/n\xc3", 9);
    auto statement = connection.prepare("SELECT ?1, ?2, ?3, ?4, typeof(?2), typeof(?3)");
    statement.bindText(1, bytes);
    statement.bindText(2, "");
    statement.bindOptionalBlob(3, std::string());
    statement.bindOptionalBlob(4, std::nullopt);
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.text(0), bytes);
    EXPECT_EQ(statement.text(1), "");
    EXPECT_EQ(statement.text(4), "text");
    EXPECT_EQ(statement.text(5), "blob");
    EXPECT_EQ(statement.blob(3), std::nullopt);
}

TEST(SQLiteError, EqualityAndDescriptions) {
    EXPECT_EQ(SQLiteError::statementFailed("x"), SQLiteError::statementFailed("x"));
    EXPECT_FALSE(SQLiteError::statementFailed("x") == SQLiteError::openFailed("x"));
    EXPECT_FALSE(SQLiteError::statementFailed("x") == SQLiteError::statementFailed("y"));
    const struct {
        SQLiteError error;
        const char* description;
    } cases[] = {
        {SQLiteError::openFailed("disk I/O error"),
         "The local scan database could not be opened (disk I/O error)."},
        {SQLiteError::statementFailed("no such table: t"),
         "The local scan database reported an error (no such table: t)."},
        {SQLiteError::migrationFailed("database or disk is full"),
         "The local scan database could not be upgraded (database or disk is full)."},
    };
    for (const auto& [error, description] : cases) {
        EXPECT_EQ(error.message(), description);
        EXPECT_STREQ(error.what(), description);
    }
}

} // namespace
} // namespace sorvik
