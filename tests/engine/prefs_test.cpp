#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/memory_store.hpp"
#include "engine/prefs/sqlite_handles.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "engine/prefs_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::MemoryStore;
using engine::SqliteStore;
using prefs_test::RawDb;
using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::Warnings;
using prefs_test::WriteBytes;

/// Files beside the store at `path` named `prefs.sqlite3.damaged-YYYYMMDD-HHMMSS` (with `-N`
/// when a second one falls in the same second).
std::vector<fs::path> Backups(const fs::path& path) {
    // regex_match has to cover the whole file name, so the store itself and SQLite's own files
    // beside it, such as prefs.sqlite3-wal, are not counted.
    const std::regex pattern(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        if (std::regex_match(entry.path().filename().string(), pattern)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The board text the game stores: long enough to span more than a line of SQL.
const std::string kBoardText(605, 'B');

// ---- Behaviour every store shares ----------------------------------------------------------

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> open;
};

class EveryStore : public testing::TestWithParam<StoreKind> {
protected:
    // Stands before store, which is opened from it. Destruction runs the other way round, so the
    // store closes before its folder is removed.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store = GetParam().open(dir);
};

TEST_P(EveryStore, MissingKeysReadZeroAndEmpty) {
    EXPECT_FALSE(store->HasKey("Score"));
    EXPECT_EQ(store->GetInt("Score"), 0);
    EXPECT_EQ(store->GetString("Matrix"), "");
    // Reading a missing key must not create it, so this commit has nothing to write and the key is
    // still missing afterwards.
    store->CommitFrame();
    EXPECT_FALSE(store->HasKey("Score"));
}

TEST_P(EveryStore, ReadsSeeWritesBeforeAndAfterCommit) {
    store->SetInt("Score", 1200);
    store->SetInt("HoldPiece", -1);
    store->SetString("Matrix", kBoardText);
    // The first pass reads values that are still pending, the second reads them after the commit
    // that ends the first pass. The commit ending the second pass finds nothing new.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before commit" : "after commit");
        EXPECT_EQ(store->GetInt("Score"), 1200);
        EXPECT_EQ(store->GetInt("HoldPiece"), -1);
        EXPECT_EQ(store->GetString("Matrix"), kBoardText);
        EXPECT_TRUE(store->HasKey("Matrix"));
        store->CommitFrame();
    }
}

// An integer key read as text is the game's own mix-up and reads empty without a word; text read
// as a number comes from outside (SqliteStoreTest.TextReadAsANumber...).
TEST_P(EveryStore, AnIntegerReadAsTextIsMissing) {
    store->SetInt("Score", 7);
    EXPECT_EQ(store->GetString("Score"), "");
    EXPECT_TRUE(store->HasKey("Score"));

    // A later write of the other kind replaces the value and its kind.
    store->SetString("Score", "7");
    // The change from integer to text is checked after a commit, the change back to integer while
    // it is still pending, so both paths have to replace the kind along with the value.
    store->CommitFrame();
    EXPECT_EQ(store->GetString("Score"), "7");
    store->SetInt("Score", 8);
    EXPECT_EQ(store->GetString("Score"), "");
    EXPECT_EQ(store->GetInt("Score"), 8);
}

// Finished games, as the records keep them: integers and a text.
const engine::TableDefinition kGames{"games", {{"mode"}, {"score"}, {"date", true}}};

TEST_P(EveryStore, TableRowsReadBackInOrderAndAMisfitIsRefused) {
    store->DefineTable(kGames);
    EXPECT_TRUE(store->Rows("games").empty());
    EXPECT_TRUE(store->AppendRow("games", {1, 880, std::string("2025-03-01 10:00")}));
    EXPECT_TRUE(store->AppendRow("games", {2, 40, std::string("it's; DROP TABLE games")}));
    EXPECT_FALSE(store->AppendRow("games", {1, 880})) << "a value short";
    EXPECT_FALSE(store->AppendRow("games", {1, std::string("880"), std::string("d")}))
        << "a text where an integer belongs";
    EXPECT_FALSE(store->AppendRow("players", {1})) << "no such table";
    // The refused rows must leave no trace: after this commit the table holds just the two
    // accepted rows, in the order they were appended.
    store->CommitFrame();
    const std::vector<engine::TableRow> expected{{1, 880, std::string("2025-03-01 10:00")},
                                                 {2, 40, std::string("it's; DROP TABLE games")}};
    EXPECT_EQ(store->Rows("games"), expected);
    EXPECT_TRUE(store->Rows("players").empty());
}

// Replays, as the archive keeps them: a head and a large text read only when asked.
const engine::TableDefinition kReplays{"kept", {{"score"}, {"text", true, true}}};

TEST_P(EveryStore, RowsKeepTheirIdsWhenOthersAreDroppedAndLargeTextsReadOnAsk) {
    store->DefineTable(kReplays);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(
            store->AppendRow("kept", {i * 10, std::string(3000, static_cast<char>('a' + i))}));
    store->CommitFrame();
    store->RemoveRows("kept", {2, 4, 99});
    ASSERT_TRUE(store->AppendRow("kept", {50, std::string("fifth")}));
    store->RemoveRows("kept", {5});  // dropped before it reached any commit
    ASSERT_TRUE(store->AppendRow("kept", {60, std::string("sixth")}));
    store->CommitFrame();
    EXPECT_EQ(store->RowIds("kept"), (std::vector<engine::RowId>{1, 3, 6}));
    const std::vector<engine::TableRow>& rows = store->Rows("kept");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], engine::PrefsValue(30));
    EXPECT_EQ(store->RowText("kept", 3, 1), std::string(3000, 'd'));
    EXPECT_EQ(store->RowText("kept", 6, 1), "sixth");
    EXPECT_EQ(store->RowText("kept", 2, 1), "") << "a dropped row";
    EXPECT_EQ(store->RowText("kept", 3, 0), "") << "a number is no text";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, EveryStore,
    testing::Values(StoreKind{"Memory",
                              [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
                    StoreKind{"Sqlite",
                              [](const TempDir& dir) {
                                  // Here the sink turns a warning into a test failure, so the
                                  // SQLite store has to show the shared behaviour without a single
                                  // line.
                                  return engine::OpenStore(
                                      dir.File("prefs.sqlite3"),
                                      [](const std::string& line) { ADD_FAILURE() << line; });
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// The four commits in turn: nothing written, count 0; 5 is new, count 1; 5 again, still 1; a text
// and a 6 together, count 2. A commit counts once however many keys it carries.
TEST(MemoryStoreTest, CountsOnlyCommitsThatChangedSomething) {
    MemoryStore store;
    store.CommitFrame();
    store.SetInt("Score", 5);
    store.CommitFrame();
    store.SetInt("Score", 5);  // unchanged
    store.CommitFrame();
    store.SetString("Matrix", "a");
    store.SetInt("Score", 6);
    store.CommitFrame();
    EXPECT_EQ(store.CommitCount(), 2);
}

// ---- The SQLite file ------------------------------------------------------------------------

using prefs_test::SqliteStoreTest;

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    // Awkward keys and texts travel as parameters, never as SQL.
    const std::string quoteKey = "it's'; DROP TABLE prefs; --";
    // The length is given because the text has a zero byte inside, where a plain literal would
    // end: 4 letters, the zero, 4 letters, a space and the 2 bytes of one UTF-8 character make 12.
    const std::string binaryText("zero\0byte \xc3\xa9", 12);
    // Neither folder exists yet, so the store has to create both before it can open the file.
    path = dir.File("nested/folders/prefs.sqlite3");
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Score", INT_MAX);
        store->SetInt("TestHardMode222222Score", INT_MIN);
        store->SetString("Matrix", kBoardText);
        store->SetString(quoteKey, binaryText);
        store->SetString("", "empty key");
        store->SetString("EmptyText", "");
        store->CommitFrame();
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Score"), INT_MAX);
    EXPECT_EQ(reopened->GetInt("TestHardMode222222Score"), INT_MIN);
    EXPECT_EQ(reopened->GetString("Matrix"), kBoardText);
    EXPECT_EQ(reopened->GetString(quoteKey), binaryText);
    EXPECT_EQ(reopened->GetString(""), "empty key");
    EXPECT_TRUE(reopened->HasKey("EmptyText"));
    EXPECT_FALSE(reopened->HasKey("Best"));
    EXPECT_TRUE(warnings.lines.empty()) << warnings.All();

    RawDb raw(path);
    EXPECT_EQ(raw.Row("Score"), "integer 2147483647");
    EXPECT_EQ(raw.Row("Matrix"), "text " + kBoardText);
    // WAL mode is recorded in the database file itself, so a connection that never asked for it
    // reports it too.
    EXPECT_EQ(raw.Pragma("journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, AFrameReachesTheFileOnlyAtItsCommit) {
    auto store = Open();
    RawDb other(path);
    store->SetInt("Score", 300);
    store->SetString("Matrix", kBoardText);
    // A second connection sees committed data only. Writes kept in memory and writes in an open
    // transaction look the same from here; the rule is that neither shows before CommitFrame.
    EXPECT_EQ(other.Row("Score"), "missing");
    EXPECT_EQ(other.Row("Matrix"), "missing");
    EXPECT_TRUE(store->HasPendingWrites());

    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(other.Row("Score"), "integer 300");
    EXPECT_EQ(other.Row("Matrix"), "text " + kBoardText);

    // Writing a value the key already holds leaves nothing to commit.
    store->SetInt("Score", 300);
    EXPECT_FALSE(store->HasPendingWrites());
}

// Commits until `key` shows in the file; how many that took (0: it never did).
int CommitsUntilSaved(KeyValueStore& store, RawDb& other, const std::string& key) {
    for (int commits = 1; commits <= 1000; ++commits) {
        store.CommitFrame();
        if (other.Row(key) != "missing") return commits;
    }
    return 0;
}

TEST_F(SqliteStoreTest, AFailedCommitLandsNothingShowsWhyAndRetriesLessAndLessOften) {
    auto store = Open();
    RawDb other(path);
    // "Poison" sorts between the other keys, so the commit fails midway through the frame.
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Poison' "
        "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
    store->SetInt("Alpha", 1);
    store->SetInt("Poison", 2);
    store->SetString("Zulu", "z");
    EXPECT_EQ(store->NotSavingReason(), "");

    store->CommitFrame();
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
    EXPECT_NE(warnings.lines[0].find("disk refused"), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(store->NotSavingReason(), "the save file refuses writes");
    for (const char* key : {"Alpha", "Poison", "Zulu"}) {
        EXPECT_EQ(other.Row(key), "missing") << key;
    }
    EXPECT_EQ(store->GetInt("Poison"), 2);
    EXPECT_TRUE(store->HasPendingWrites());

    // Still failing at the next attempt, 15 frames on: the one after waits 30.
    for (int frame = 0; frame < 16; ++frame)
        store->CommitFrame();
    EXPECT_EQ(warnings.lines.size(), 1u) << "one line while it fails\n" << warnings.All();
    other.Exec("DROP TRIGGER refuse");
    store->SetInt("Alpha", 10);  // a later frame's write joins the retried ones
    EXPECT_EQ(CommitsUntilSaved(*store, other, "Alpha"), 31);
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(other.Row("Alpha"), "integer 10");
    EXPECT_EQ(other.Row("Poison"), "integer 2");
    EXPECT_EQ(other.Row("Zulu"), "text z");
    EXPECT_EQ(store->NotSavingReason(), "") << "saving works again";
    EXPECT_EQ(warnings.lines.size(), 2u) << "one line when saving works again\n" << warnings.All();

    // A new failure starts again from the shortest wait.
    other.Exec("BEGIN IMMEDIATE");  // another program holds the write lock
    store->SetInt("Beta", 1);
    store->CommitFrame();
    EXPECT_EQ(store->NotSavingReason(), "the save file is in use");
    other.Exec("ROLLBACK");
    EXPECT_EQ(CommitsUntilSaved(*store, other, "Beta"), 16);
}

TEST_F(SqliteStoreTest, ClosingCommitsWhatIsPending) {
    // The temporary store is destroyed at the end of this statement without a CommitFrame, so only
    // its closing can have saved the value. The next line opens a new store on the same file.
    Open()->SetInt("NextPiece", -1);
    EXPECT_EQ(Open()->GetInt("NextPiece"), -1);
}

TEST_F(SqliteStoreTest, ForeignValuesAreClampedOrMissingWithOneLine) {
    {
        RawDb foreign(path);
        // The value column has no declared type, so SQLite keeps each literal below in its own
        // kind: real, integer, NULL, blob or text.
        foreign.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
        foreign.Exec(
            "INSERT INTO prefs VALUES ('Fraction', 3.7), ('Huge', 5000000000), "
            "('Tiny', -5000000000), ('HugeReal', 1e300), ('NotANumber', NULL), "
            "('Blob', x'0102'), ('Plain', 7), ('Text', 'ok')");
    }
    auto store = Open();
    struct Case {
        const char* key;
        bool present;
        int value;
    };
    // Reals are rounded, so 3.7 reads as 4. Numbers outside the int range stop at its ends:
    // 5000000000 becomes INT_MAX, which is 2147483647. NULL and the blob have no number to offer
    // and count as missing keys, not as keys holding 0.
    for (const Case& c :
         {Case{"Fraction", true, 4}, Case{"Huge", true, INT_MAX}, Case{"Tiny", true, INT_MIN},
          Case{"HugeReal", true, INT_MAX}, Case{"NotANumber", false, 0}, Case{"Blob", false, 0},
          Case{"Plain", true, 7}}) {
        EXPECT_EQ(store->HasKey(c.key), c.present) << c.key;
        EXPECT_EQ(store->GetInt(c.key), c.value) << c.key;
    }
    EXPECT_EQ(store->GetString("Text"), "ok");
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
    // The six are Fraction, Huge, Tiny, HugeReal, NotANumber and Blob. Plain and Text fit as they
    // are and are not counted; the one line covers all six together.
    EXPECT_NE(warnings.lines[0].find("6 stored value"), std::string::npos) << warnings.lines[0];
}

// ---- Files that cannot be used ----------------------------------------------------------------

void WriteGarbage(const std::string& path) {
    // The text does not begin with SQLite's header. SQLite reads the file lazily, so this shows at
    // the first statement and not necessarily when the connection opens.
    WriteBytes(path, "this is not a database, just some words\n" + std::string(3000, '\x7f'));
}

void WriteWrongSchema(const std::string& path) {
    // A valid database whose prefs table has neither a key nor a value column. The temporary
    // connection closes with the statement, leaving a finished file.
    RawDb(path).Exec("CREATE TABLE prefs(name TEXT, amount INTEGER NOT NULL)");
}

void WriteKeyWithoutPrimaryKey(const std::string& path) {
    // Both column names are right, but without a primary key nothing stops the same key from
    // standing in two rows.
    RawDb(path).Exec("CREATE TABLE prefs(key TEXT, value)");
}

// A real store whose table pages were overwritten: the header still says SQLite.
void WriteCorruptPages(const std::string& path) {
    {
        RawDb db(path);
        // The page size must be set before the first table is created; on a database that already
        // has pages this statement alone would not change it.
        db.Exec("PRAGMA page_size=1024");
        db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
        for (int i = 0; i < 40; ++i) {
            db.Exec("INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', '" +
                    std::string(200, 'v') + "')");
        }
    }
    // Read only after the block above has closed the connection, so that the file is complete and
    // no longer in use.
    std::string bytes = ReadBytes(path);
    // Forty values of 200 bytes need 8000 bytes, so the range replaced below lies inside the file.
    ASSERT_GT(bytes.size(), 4096u);
    // With pages of 1024 bytes, bytes 2048 to 4095 are pages 3 and 4. Page 1, with the header and
    // the schema, stays intact, so the file still opens as a database and the damage shows only
    // when those pages are read.
    bytes.replace(2048, 2048, std::string(2048, '\xa5'));
    WriteBytes(path, bytes);
}

// Tables that read fine but refuse what the store writes: every commit would fail for good.
void WriteIntegerKeys(const std::string& path) {
    RawDb db(path);
    // An INTEGER PRIMARY KEY column takes integers only. Looking up a text key just finds nothing,
    // but inserting one such as Score fails with a type mismatch.
    db.Exec("CREATE TABLE prefs(key INTEGER PRIMARY KEY, value)");
    db.Exec("INSERT INTO prefs VALUES (1, 5)");
}

void WriteRefusingTrigger(const std::string& path) {
    RawDb db(path);
    db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
    // This row goes in before the trigger exists; afterwards each insert is aborted while reading
    // still works.
    db.Exec("INSERT INTO prefs VALUES ('key1', 5)");
    db.Exec(
        "CREATE TRIGGER frozen BEFORE INSERT ON prefs "
        "BEGIN SELECT RAISE(ABORT, 'prefs are frozen'); END");
}

void WriteNumbersOnlyCheck(const std::string& path) {
    RawDb db(path);
    // Integers are accepted and only texts are refused, so a trial write of a number alone would
    // not reveal that this table cannot hold the board text.
    db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value CHECK(typeof(value) = 'integer'))");
    db.Exec("INSERT INTO prefs VALUES ('key1', 5)");
}

struct DamageCase {
    const char* name;
    // Has to leave the file closed and complete at path, because the test reads its bytes straight
    // afterwards.
    void (*write)(const std::string& path);
};

// SqliteStoreTest is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedFile : public SqliteStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsKeptAsideAndAFreshStoreStarts) {
    GetParam().write(path);
    // Taken before the store opens, since opening moves the file away. The backup is compared with
    // these bytes, so whatever the store tries out on the file must leave it unchanged.
    const std::string damagedBytes = ReadBytes(path);
    {
        auto store = Open();
        ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
        EXPECT_NE(warnings.lines[0].find("damaged"), std::string::npos) << warnings.lines[0];
        EXPECT_TRUE(store->IsPersistent());
        // Some of the damaged files hold a key1 that could still be read. The fresh store starts
        // empty and carries nothing over.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("Score", 42);
        store->CommitFrame();
    }
    const std::vector<fs::path> backups = Backups(path);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadBytes(backups[0]), damagedBytes);
    // The line has to name the backup's full path, so that the player can find the old data.
    EXPECT_NE(warnings.lines[0].find(backups[0].string()), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(Open()->GetInt("Score"), 42);
    // The store that was just reopened found a sound file: no second line, and Score is still
    // there.
    EXPECT_EQ(warnings.lines.size(), 1u) << warnings.All();
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedFile,
                         testing::Values(DamageCase{"Garbage", WriteGarbage},
                                         DamageCase{"WrongSchema", WriteWrongSchema},
                                         DamageCase{"KeyNotPrimary", WriteKeyWithoutPrimaryKey},
                                         DamageCase{"CorruptPages", WriteCorruptPages},
                                         DamageCase{"IntegerKeys", WriteIntegerKeys},
                                         DamageCase{"RefusingTrigger", WriteRefusingTrigger},
                                         DamageCase{"NumbersOnlyCheck", WriteNumbersOnlyCheck}),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SqliteStoreTest, ASecondDamageKeepsTheFirstBackup) {
    WriteBytes(path, "first damage");
    // The temporary store closes at once and leaves a fresh file, which the next write damages
    // again. Both opens can fall in the same second, and then the second backup needs a suffix to
    // keep from replacing the first.
    Open();
    WriteBytes(path, "second damage");
    Open();
    std::vector<std::string> kept;
    for (const fs::path& backup : Backups(path))
        kept.push_back(ReadBytes(backup));
    // Directory order is unspecified and the names depend on the clock, so the contents are sorted
    // before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

// Lists everything below the folder, sorted because the iteration order is unspecified. Two lists
// are equal when the same paths exist; what the files contain is not compared.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries(fs::recursive_directory_iterator(folder), {});
    std::sort(entries.begin(), entries.end());
    return entries;
}

struct UnusableCase {
    const char* name;
    std::function<std::string(const TempDir&)> path;  // prepares the folder, returns the path
};

class UnusablePath : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusablePath, FallsBackToMemoryWithOneLine) {
    TempDir dir;
    const std::string path = GetParam().path(dir);
    // Taken after the case has prepared the folder and before the store opens, so it holds what is
    // in the way and nothing of the store's.
    const std::vector<fs::path> before = Entries(dir.path);
    Warnings warnings;
    {
        SqliteStore store(path, warnings.Sink());
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("Score", 9);
        store.CommitFrame();
        EXPECT_EQ(store.GetInt("Score"), 9);
        // A store without a file treats the commit as done, so nothing stays pending for a file
        // that will not come.
        EXPECT_FALSE(store.HasPendingWrites());
    }
    // Counted after the block has closed the store, so an extra line from the commit or from
    // closing would show as well.
    EXPECT_EQ(warnings.lines.size(), 1u) << warnings.All();
    EXPECT_EQ(Entries(dir.path), before) << "what is in the way is not damaged: left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, UnusablePath,
    testing::Values(UnusableCase{"FolderIsAFile",
                                 [](const TempDir& dir) {
                                     // The parent of the store's path is an ordinary file, so the
                                     // folder for the store cannot be created.
                                     WriteBytes(dir.File("data"), "a file, not a folder");
                                     return dir.File("data/prefs.sqlite3");
                                 }},
                    UnusableCase{"PathIsAFolder",
                                 [](const TempDir& dir) {
                                     fs::create_directories(dir.File("prefs.sqlite3"));
                                     return dir.File("prefs.sqlite3");
                                 }},
                    // SQLite would read the device and create its journal beside it.
                    UnusableCase{"PathIsADevice",
                                 [](const TempDir& dir) {
                                     // The link puts the device at the store's path inside the
                                     // test's own folder, where a journal created beside it would
                                     // show up in Entries.
                                     fs::create_symlink("/dev/null", dir.File("prefs.sqlite3"));
                                     return dir.File("prefs.sqlite3");
                                 }}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// ---- Where the file lives -----------------------------------------------------------------------

/// Sets or clears an environment variable for one test and restores it afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name(name) {
        // The value is copied because the pointer from getenv may be invalid after setenv. An
        // empty optional means the variable was unset, which differs from one set to an empty
        // string.
        if (const char* old = std::getenv(name)) saved = old;
        Set(value);
    }
    ~EnvOverride() { Set(saved ? saved->c_str() : nullptr); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Null removes the variable, while an empty string sets it to empty. The path test has a row
    // for each.
    void Set(const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> saved;
};

TEST(DefaultStorePath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins. An empty, unset or relative one is passed over for
    // .local/share under HOME, and with neither variable the bare file name is left, relative to
    // the working directory.
    for (const Case& c : {
             Case{"/data/user", "/home/ann", "/data/user/boxfall/prefs.sqlite3"},
             Case{"", "/home/ann", "/home/ann/.local/share/boxfall/prefs.sqlite3"},
             Case{nullptr, "/home/ann", "/home/ann/.local/share/boxfall/prefs.sqlite3"},
             Case{"relative/data", "/home/ann", "/home/ann/.local/share/boxfall/prefs.sqlite3"},
             Case{nullptr, nullptr, "prefs.sqlite3"},
         }) {
        // Both overrides end with each pass of the loop, so each row starts from the process's own
        // environment and not from the row before it.
        const EnvOverride dataHome("XDG_DATA_HOME", c.dataHome);
        const EnvOverride home("HOME", c.home);
        EXPECT_EQ(SqliteStore::DefaultStorePath(), c.expected)
            << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
