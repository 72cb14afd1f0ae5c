#pragma once
#include <string>
#include <vector>

#include "engine/prefs/record_table.hpp"

struct sqlite3;

namespace engine {

/// The outcome of writing one record.
enum class RecordWrite { Written, Refused, Failed };

/// Creates the table when it is missing and inserts the record. Refused: the file holds a
/// table of that name that the record does not fit (the file is fine, the record is not);
/// Failed: the file could not be written.
RecordWrite InsertRecord(sqlite3* connection, const RecordTable& table, const Record& record,
                         std::string& error);

/// The table's rows in the order they were written; empty when there is no such table or it
/// does not have the columns asked for.
std::vector<Record> SelectRecords(sqlite3* connection, const RecordTable& table);

}  // namespace engine
