/*
 * Writes and reads records of caller-defined tables by building SQL from the table description.
 * Table and column names go into the statement text, while values travel through numbered
 * parameters. Column order ties everything together: the name list, the parameters and the fields
 * of a Record all follow `table.columns`. Writing sorts its failures into those caused by the
 * table's shape or rules and those of the file, so a caller can tell them apart.
 */
#include "engine/prefs/sqlite_records.hpp"

#include <sqlite3.h>

#include "engine/prefs/sqlite_handles.hpp"

namespace engine {

namespace {

// Names are plain identifiers (checked before any record is queued), so they may stand in the
// statement text; every value is bound.
std::string ColumnList(const RecordTable& table) {
    std::string list;
    for (const RecordColumn& column : table.columns)
        list += (list.empty() ? "" : ", ") + column.name;
    return list;
}

// For a table runs with integer score and text name this gives CREATE TABLE IF NOT EXISTS runs(id
// INTEGER PRIMARY KEY, score INTEGER, name TEXT). An existing table is left alone even if its
// columns differ; the insert then finds the mismatch.
std::string CreateStatement(const RecordTable& table) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table.name + "(id INTEGER PRIMARY KEY";
    for (const RecordColumn& column : table.columns)
        sql += ", " + column.name + (column.text ? " TEXT" : " INTEGER");
    return sql + ")";
}

// The same table gives INSERT INTO runs(score, name) VALUES(?1, ?2). Leaving out id lets SQLite
// assign it.
std::string InsertStatement(const RecordTable& table) {
    std::string values;
    for (size_t i = 1; i <= table.columns.size(); ++i)
        values += (i == 1 ? "?" : ", ?") + std::to_string(i);
    return "INSERT INTO " + table.name + "(" + ColumnList(table) + ") VALUES(" + values + ")";
}

int Bind(sqlite3_stmt* statement, const Record& record) {
    for (size_t i = 0; i < record.size(); ++i) {
        // SQLite numbers parameters from 1, while the record's fields start at 0.
        const int index = static_cast<int>(i) + 1;
        int code = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&record[i])) {
            code = sqlite3_bind_int64(statement, index, *number);
        } else {
            const std::string& text = std::get<std::string>(record[i]);
            // SQLITE_STATIC makes no copy, so the record must stay alive and unchanged until the
            // statement has been stepped.
            code = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        }
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

// A missing column shows up as SQLITE_ERROR when the insert is prepared; constraint and type
// mismatches appear when it is stepped. The mask reduces extended codes to these primary ones.
bool IsSchemaError(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH;
}

}  // namespace

RecordWrite InsertRecord(sqlite3* connection, const RecordTable& table, const Record& record,
                         std::string& error) {
    int code = RunFixed(connection, CreateStatement(table).c_str());
    sqlite3_stmt* raw = nullptr;
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(connection, InsertStatement(table).c_str(), -1, &raw, nullptr);
    const SqliteStatement statement(raw);
    if (code == SQLITE_OK) code = Bind(raw, record);
    if (code == SQLITE_OK)
        code = StepOnce(raw) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(connection);
    if (code == SQLITE_OK) return RecordWrite::Written;
    error = ErrorText(connection);
    return IsSchemaError(code) ? RecordWrite::Refused : RecordWrite::Failed;
}

std::vector<Record> SelectRecords(sqlite3* connection, const RecordTable& table) {
    std::vector<Record> rows;
    const std::string sql = "SELECT " + ColumnList(table) + " FROM " + table.name + " ORDER BY id";
    // When the table or a column is missing, preparing fails and the callback does not run, which
    // leaves `rows` empty.
    RunFixed(connection, sql.c_str(), [&](sqlite3_stmt* row) {
        Record record;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const int column = static_cast<int>(i);
            // The declared column kind, not the stored type, picks the accessor, so SQLite
            // converts a cell of another type and each field has the kind the table asks for.
            if (table.columns[i].text) {
                record.emplace_back(ColumnText(row, column));
            } else {
                record.emplace_back(static_cast<int64_t>(sqlite3_column_int64(row, column)));
            }
        }
        rows.push_back(std::move(record));
    });
    return rows;
}

}  // namespace engine
