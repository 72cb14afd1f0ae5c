/*
 * Wraps the SQLite C calls for connections and statements so that ownership sits in smart pointers
 * and failures come back as result codes or null. RunFixed prepares, steps and finalizes in one
 * call, while PrepareStatement and StepOnce serve statements that are kept and run repeatedly.
 */
#include "engine/prefs/sqlite_handles.hpp"

#include <sqlite3.h>

namespace engine {

void SqliteCloser::operator()(sqlite3* connection) const noexcept {
    sqlite3_close_v2(connection);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqliteStatement PrepareStatement(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return SqliteStatement(statement);
}

int RunFixed(sqlite3* connection, const char* sql,
             const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    // Owned before the result is checked, so the statement is finalized on each return and also if
    // `onRow` throws.
    const SqliteStatement statement(raw);
    if (prepared != SQLITE_OK) return prepared;
    for (;;) {
        const int stepped = sqlite3_step(raw);
        if (stepped == SQLITE_DONE) return SQLITE_OK;
        if (stepped != SQLITE_ROW) return stepped;
        if (onRow) onRow(raw);
    }
}

int StepOnce(sqlite3_stmt* statement) {
    const int stepped = sqlite3_step(statement);
    // Reset makes the statement runnable again but keeps its bindings, so a caller must rebind
    // each parameter that changes.
    sqlite3_reset(statement);
    return stepped;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    // The length is asked for after sqlite3_column_text, since that call may convert the value and
    // so change its byte count.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

std::string ErrorText(sqlite3* connection) {
    return connection != nullptr ? sqlite3_errmsg(connection) : "out of memory";
}

}  // namespace engine
