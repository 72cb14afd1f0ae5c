// The row tables of the SQLite store file: one table that refuses the game's rows is set aside
// and holds back nothing else, large texts stay in the file, and stored text that is not UTF-8
// is repaired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
#include "engine/prefs_fixture.hpp"

namespace {

using engine::PrefsValue;
using engine::TableRow;
using prefs_test::RawDb;

using StoreTables = prefs_test::SqliteStoreTest;

// Finished games, as the records keep them: integers and a text.
const engine::TableDefinition kGames{"games", {{"mode"}, {"score"}, {"date", true}}};
const engine::TableDefinition kOther{"other", {{"value"}}};

const TableRow kOldGame{1, 880, std::string("2025-03-01 10:00")};
const TableRow kNewGame{2, 1200, std::string("2025-03-02 11:00")};

// Names of the file's tables that begin with `prefix`.
std::vector<std::string> TablesNamed(const std::string& path, const std::string& prefix) {
    std::vector<std::string> names;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    engine::SqliteConnection db(raw);
    engine::RunFixed(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                     [&](sqlite3_stmt* row) {
                         const std::string name = engine::ColumnText(row, 0);
                         if (name.rfind(prefix, 0) == 0) names.push_back(name);
                     });
    return names;
}

struct RefusalCase {
    const char* name;
    std::vector<const char*> setup;  // SQL that leaves a games table the game cannot write
    bool rowsCopied;                 // the old rows come into the fresh table
};

class RefusingTable : public StoreTables, public testing::WithParamInterface<RefusalCase> {};

// A later version's table (a column it requires), a trigger, a table of another shape: the
// store keeps the old table under another name and goes on with a fresh one.
TEST_P(RefusingTable, IsSetAsideAtOpenAndTheGameWritesAFreshOne) {
    {
        RawDb other(path);
        for (const char* sql : GetParam().setup)
            other.Exec(sql);
    }
    const std::vector<TableRow> before =
        GetParam().rowsCopied ? std::vector<TableRow>{kOldGame} : std::vector<TableRow>{};
    {
        auto store = Open();
        store->DefineTable(kGames);
        ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
        EXPECT_NE(warnings.lines[0].find("kept it as games_damaged_"), std::string::npos)
            << warnings.lines[0];
        EXPECT_EQ(store->Rows("games"), before);
        EXPECT_TRUE(store->AppendRow("games", kNewGame));
        store->SetInt("Score", 5);
        store->CommitFrame();
        EXPECT_EQ(store->NotSavingReason(), "");
    }
    std::vector<TableRow> after = before;
    after.push_back(kNewGame);
    auto reopened = Open();
    reopened->DefineTable(kGames);
    EXPECT_EQ(reopened->Rows("games"), after);
    EXPECT_EQ(reopened->GetInt("Score"), 5);
    EXPECT_EQ(warnings.lines.size(), 1u) << "the fresh table takes the rows\n" << warnings.All();
    const std::vector<std::string> aside = TablesNamed(path, "games_damaged_");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(RawDb(path).Count(aside[0]), 1) << "the old table keeps its row";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, RefusingTable,
    testing::Values(
        RefusalCase{"RequiredColumn",
                    {"CREATE TABLE games(id INTEGER PRIMARY KEY, mode INTEGER, score INTEGER, "
                     "date TEXT, player TEXT NOT NULL)",
                     "INSERT INTO games VALUES(1, 1, 880, '2025-03-01 10:00', 'ann')"},
                    true},
        RefusalCase{"Trigger",
                    {"CREATE TABLE games(id INTEGER PRIMARY KEY, mode INTEGER, score INTEGER, "
                     "date TEXT)",
                     "INSERT INTO games VALUES(1, 1, 880, '2025-03-01 10:00')",
                     "CREATE TRIGGER frozen BEFORE INSERT ON games "
                     "BEGIN SELECT RAISE(ABORT, 'games are frozen'); END"},
                    true},
        RefusalCase{"AnotherShape",
                    {"CREATE TABLE games(id INTEGER PRIMARY KEY, mode INTEGER)",
                     "INSERT INTO games(mode) VALUES(7)"},
                    false}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTables, ATableThatStartsRefusingMidRunHoldsBackNeitherKeysNorOtherTables) {
    auto store = Open();
    store->DefineTable(kGames);
    store->DefineTable(kOther);
    ASSERT_TRUE(store->AppendRow("games", kOldGame));
    store->CommitFrame();
    RawDb other(path);
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON games "
        "BEGIN SELECT RAISE(ABORT, 'games refused'); END");

    store->SetInt("NextPiece", -1);
    ASSERT_TRUE(store->AppendRow("games", kNewGame));
    ASSERT_TRUE(store->AppendRow("other", {7}));
    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(store->NotSavingReason(), "") << "the saved game is saved";
    EXPECT_EQ(other.Row("NextPiece"), "integer -1");
    EXPECT_EQ(other.Count("other"), 1);
    EXPECT_EQ(other.Count("games"), 2) << "the old row, copied, and the new one";
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
    EXPECT_NE(warnings.lines[0].find("games refused"), std::string::npos) << warnings.lines[0];
    store->CommitFrame();
    EXPECT_EQ(other.Count("games"), 2) << "each row lands once";
    store.reset();

    auto reopened = Open();
    reopened->DefineTable(kGames);
    EXPECT_EQ(reopened->Rows("games"), (std::vector<TableRow>{kOldGame, kNewGame}));
}

TEST_F(StoreTables, LargeTextsStayInTheFileAndOnlyHeadsAreRead) {
    const engine::TableDefinition replays{"replays", {{"score"}, {"replay", true, true}}};
    const std::string text(20000, 'r');
    {
        auto store = Open();
        store->DefineTable(replays);
        ASSERT_TRUE(store->AppendRow("replays", {88, text}));
        EXPECT_EQ(store->RowText("replays", 1, 1), text) << "before its commit";
        EXPECT_EQ(store->Rows("replays")[0][1], PrefsValue(std::string()));
        store->CommitFrame();
        EXPECT_EQ(store->RowText("replays", 1, 1), text) << "read from the file";
    }
    auto reopened = Open();
    reopened->DefineTable(replays);
    EXPECT_EQ(reopened->Rows("replays"), (std::vector<TableRow>{{88, std::string()}}));
    EXPECT_EQ(reopened->RowText("replays", 1, 1), text);
    EXPECT_EQ(reopened->RowText("replays", 2, 1), "");
}

TEST_F(StoreTables, TextThatIsNotUtf8IsRepairedWithOneLinePerPlace) {
    {
        RawDb other(path);
        other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
        other.Exec(
            "INSERT INTO prefs VALUES ('Name', CAST(X'41FF42' AS TEXT)), "
            "(CAST(X'4BC0' AS TEXT), 'cut key'), ('Fine', 'caf' || CAST(X'C3A9' AS TEXT))");
        other.Exec(
            "CREATE TABLE games(id INTEGER PRIMARY KEY, mode INTEGER, score INTEGER, date TEXT)");
        other.Exec("INSERT INTO games VALUES(1, 1, 5, CAST(X'32303235EDA080' AS TEXT))");
    }
    auto store = Open();
    store->DefineTable(kGames);
    EXPECT_EQ(store->GetString("Name"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(store->GetString("K\xEF\xBF\xBD"), "cut key");
    EXPECT_EQ(store->GetString("Fine"), "caf\xC3\xA9") << "good UTF-8 is left alone";
    // A surrogate (ED A0 80) is no UTF-8: each of its bytes is replaced.
    EXPECT_EQ(
        store->Rows("games"),
        (std::vector<TableRow>{{1, 5, std::string("2025\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")}}));
    ASSERT_EQ(warnings.lines.size(), 2u) << warnings.All();
    EXPECT_NE(warnings.lines[0].find("2 stored text(s) were not UTF-8"), std::string::npos)
        << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("games.date"), std::string::npos) << warnings.lines[1];
}

}  // namespace
