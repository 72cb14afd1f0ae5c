#pragma once
#include <optional>
#include <string>

#include "engine/prefs/prefs_mirror.hpp"
#include "engine/prefs/stored_text.hpp"

struct sqlite3;

namespace engine {

/// Values of a store file that are not what the store writes (a 64-bit integer, a REAL, a
/// blob, NULL): how many, and the key of the first; and the texts that were not UTF-8.
struct OddValues {
    int count = 0;
    std::string firstKey;
    RepairedTexts texts;
};

/// True for a failure that says nothing about a table: the file is busy, full, read-only or
/// gone for a moment, and a later attempt may pass.
bool IsTransient(int code);

// Each check returns the problem that makes the file unusable as a store, or nothing. `code` is
// the SQLite result of the check itself: a check that could not run finds no problem.

/// quick_check reads every page: a file that is not a database, or whose pages are damaged.
std::optional<std::string> IntegrityProblem(sqlite3* connection, int& code);

/// A `prefs` table whose columns the store's one-row-per-key upsert cannot use.
std::optional<std::string> SchemaProblem(sqlite3* connection, int& code);

/// A `prefs` table that refuses the store's writes (a key column of another type, a trigger, a
/// check constraint): every row is written back as it is, and an integer and a text under a
/// probe key, in a transaction that is rolled back. A file without the table passes. Another
/// process holding the file's write lock, or a full disk, is not a problem of the table: commits
/// retry until it passes.
std::optional<std::string> WriteProblem(sqlite3* connection);

/// Reads every row of `prefs` into `values`; numbers outside int are clamped, blobs and NULLs
/// read as missing, and each such value is counted in `odd`; keys and texts that are not UTF-8
/// are repaired and counted there too.
int LoadRows(sqlite3* connection, PrefsMirror& values, OddValues& odd);

}  // namespace engine
