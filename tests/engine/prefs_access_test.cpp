// Store files that can be read but not written, values of the wrong kind, and a lock that is
// still held when the program quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
#include "engine/prefs_fixture.hpp"
#include "support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using prefs_test::RawDb;
using prefs_test::ReadBytes;

using StoreAccess = prefs_test::SqliteStoreTest;

// Finished games, as the records keep them.
const engine::TableDefinition kGames{"games", {{"mode"}, {"score"}}};

TEST_F(StoreAccess, TextReadAsANumberIsZeroWithOneLineNamingTheKey) {
    {
        RawDb edited(path);
        // The value column has no declared type, so SQLite keeps what is inserted: 'lots' stays
        // text and 900 an integer.
        edited.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
        edited.Exec("INSERT INTO prefs VALUES ('Score', 'lots'), ('Best', 900), ('Matrix', 'm')");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Score"), 0);
    // Read twice on purpose: the warning count below allows one line for the key, not one per
    // read.
    EXPECT_EQ(store->GetInt("Score"), 0);
    EXPECT_EQ(store->GetInt("Best"), 900);
    EXPECT_EQ(store->GetString("Best"), "") << "a number read as text is the game's own business";
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
    EXPECT_NE(warnings.lines[0].find("\"Score\""), std::string::npos) << warnings.lines[0];

    store->SetInt("Score", 300);
    EXPECT_EQ(store->GetInt("Score"), 300);
    EXPECT_EQ(warnings.lines.size(), 1u) << warnings.All();
}

TEST_F(StoreAccess, WritesStillLockedOutAtQuitAreReported) {
    auto store = Open();
    store->DefineTable(kGames);
    store->SetInt("Score", 1);
    // Puts Score 1 and the empty games table in the file before the lock is taken; the last two
    // checks find them unchanged.
    store->CommitFrame();
    RawDb other(path);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and holds it
    // until the ROLLBACK.
    other.Exec("BEGIN IMMEDIATE");  // another process holds the write lock
    store->SetInt("Score", 2);
    store->AppendRow("games", {2, 40});
    store->CommitFrame();
    ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();

    // Destroying the store while the lock is held stands for quitting: what the locked-out commit
    // could not write is counted, 1 key and 1 row, and given up.
    store.reset();
    ASSERT_EQ(warnings.lines.size(), 2u) << warnings.All();
    EXPECT_NE(warnings.lines[1].find("quitting with 2 value(s) not saved"), std::string::npos)
        << "the key and the row: " << warnings.lines[1];
    other.Exec("ROLLBACK");
    EXPECT_EQ(other.Row("Score"), "integer 1");
    EXPECT_EQ(other.Count("games"), 0);
}

// ---- Files that can be read but not written ---------------------------------------------------

struct ReadOnlyCase {
    const char* name;
    fs::perms folder;  // the folder's mode while the store opens
};

class ReadOnlyFile : public StoreAccess, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFile, IsLoadedAndNothingIsWritten) {
    {
        // The block ends the store's life, so the values are in the file before it is made
        // read-only.
        auto store = Open();
        EXPECT_EQ(store->NotSavingReason(), "");
        store->DefineTable(kGames);
        store->AppendRow("games", {2, 4200});
        store->SetInt("Best", 4200);
        store->SetString("Levels", "{\"Items\":[{\"id\":0,\"state\":1},{\"id\":1,\"state\":1}]}");
    }
    ASSERT_TRUE(warnings.lines.empty()) << warnings.All();
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path, GetParam().folder);
    const std::string bytes = ReadBytes(path);

    // Permission bits do not stop a privileged user such as root, so the checks run without those
    // rights.
    testing_support::RunUnprivileged([&] {
        {
            auto store = Open();
            EXPECT_TRUE(store->IsReadOnly());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(store->NotSavingReason(), "the save file is read-only");
            EXPECT_EQ(store->GetInt("Best"), 4200);
            EXPECT_NE(store->GetString("Levels").find("\"id\":1"), std::string::npos);
            store->DefineTable(kGames);
            EXPECT_EQ(store->Rows("games"), (std::vector<engine::TableRow>{{2, 4200}}));
            store->DefineTable({"players", {{"name", true}}});  // not in the file: memory only
            // Both appends succeed in memory, for the table the file has and for the one it lacks.
            EXPECT_TRUE(store->AppendRow("games", {1, 10}));
            EXPECT_TRUE(store->AppendRow("players", {std::string("ann")}));
            store->SetInt("Best", 5000);
            store->CommitFrame();
            EXPECT_EQ(store->GetInt("Best"), 5000) << "the run goes on with its own values";
        }
        // One line covers the whole run: the writes and the commit add none of their own. A
        // failing ASSERT here leaves only the lambda, so the folder's mode is still restored
        // below.
        ASSERT_EQ(warnings.lines.size(), 1u) << warnings.All();
        EXPECT_NE(warnings.lines[0].find("read-only"), std::string::npos) << warnings.lines[0];
    });
    fs::permissions(dir.path, fs::perms::owner_all);
    // Comparing bytes also catches changes that the reads above would not show, such as a new
    // table.
    EXPECT_EQ(ReadBytes(path), bytes);
}

// The case name becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Prefs, ReadOnlyFile,
    testing::Values(
        // Mode 0444 in a folder the player may write: SQLite can add its index files there.
        ReadOnlyCase{"FileMode0444", fs::perms::all},
        // As on a read-only mount: nothing can be created beside the file.
        ReadOnlyCase{"ReadOnlyFolder", fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec}),
    [](const testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });

}  // namespace
