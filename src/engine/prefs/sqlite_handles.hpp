#pragma once
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteCloser {
    void operator()(sqlite3* connection) const noexcept;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};

/// An open database connection, closed on destruction.
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
/// A prepared statement, finalized on destruction; destroy it before its connection.
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

/// Prepares a fixed statement meant to be reused; null on failure (see ErrorText).
SqliteStatement PrepareStatement(sqlite3* connection, const char* sql);

/// Runs one fixed statement to its end, handing each result row to `onRow`.
/// Returns SQLITE_OK or the SQLite result code of the failure.
int RunFixed(sqlite3* connection, const char* sql,
             const std::function<void(sqlite3_stmt*)>& onRow = {});

/// Steps a statement that yields no rows and resets it for the next use; SQLITE_DONE on success.
int StepOnce(sqlite3_stmt* statement);

/// A result column as text ("" for NULL); embedded zero bytes are kept.
std::string ColumnText(sqlite3_stmt* row, int column);

/// The connection's last error message.
std::string ErrorText(sqlite3* connection);

}  // namespace engine
