/*
 * Gives each store test a folder of its own, a list that gathers warning lines, and a second
 * SQLite connection that looks at the same file from outside. SqliteStoreTest ties these together:
 * its path lies in its temporary folder, and Open builds a store there whose sink appends to the
 * fixture's list. A test may change path before it calls Open and may open several stores in turn;
 * their lines all land in the one list. The folder is removed after the test body has ended and
 * its local stores and connections have closed.
 */
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_handles.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "engine/prefs/warning_sink.hpp"

namespace prefs_test {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device entropy;
        path = fs::temp_directory_path() /
               ("boxfall-prefs-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        fs::create_directories(path);
    }
    ~TempDir() {
        // With an error_code a failed removal leaves the folder behind; without one it would throw
        // out of a destructor and end the test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

/// Collects the store's warning lines.
struct Warnings {
    engine::WarningSink Sink() {
        // The sink holds this, so the Warnings object must stay where it is and outlive each store
        // that was given the sink.
        return [this](const std::string& line) { lines.push_back(line); };
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;
};

/// A second connection to a store file, as another process would see it.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The handle takes the connection whatever the result code, since SQLite can return one
        // that needs closing even after a failed open.
        connection.reset(raw);
    }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        const int code = sqlite3_exec(connection.get(), sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        // A failed assertion returns from Exec only; the calling test goes on.
        ASSERT_EQ(code, SQLITE_OK) << sql << ": " << message;
    }
    /// "integer 5", "text abc", ... or "missing".
    std::string Row(const std::string& key) {
        engine::SqliteStatement query = engine::PrepareStatement(
            connection.get(), "SELECT typeof(value), value FROM prefs WHERE key = ?1");
        sqlite3_bind_text(query.get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query.get()) != SQLITE_ROW) return "missing";
        return engine::ColumnText(query.get(), 0) + " " + engine::ColumnText(query.get(), 1);
    }
    /// Rows of `table`, -1 when it cannot be read.
    int Count(const std::string& table) {
        int count = -1;
        engine::RunFixed(connection.get(), ("SELECT count(*) FROM " + table).c_str(),
                         [&](sqlite3_stmt* row) { count = sqlite3_column_int(row, 0); });
        return count;
    }
    std::string Pragma(const std::string& name) {
        std::string value;
        engine::RunFixed(connection.get(), ("PRAGMA " + name).c_str(),
                         [&](sqlite3_stmt* row) { value = engine::ColumnText(row, 0); });
        return value;
    }

private:
    engine::SqliteConnection connection;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the file is complete when the
// function returns.
inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A store file of its own for each test, opened with its warnings collected.
class SqliteStoreTest : public testing::Test {
protected:
    std::unique_ptr<engine::SqliteStore> Open() {
        return std::make_unique<engine::SqliteStore>(path, warnings.Sink());
    }

    // Must stand before path, which is built from it.
    TempDir dir;
    std::string path = dir.File("prefs.sqlite3");
    Warnings warnings;
};

}  // namespace prefs_test
