// The replay archive keeps a bounded set of finished games: the newest, the best of each mode
// and the first win of each level, and reads only the heads of what it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs/memory_store.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "engine/prefs_fixture.hpp"
#include "replay/replay_archive.hpp"
#include "replay/replay_text.hpp"

namespace {

Replay Game(GameMode mode, int32_t level, ReplayEnding ending, int32_t score) {
    Replay replay;
    replay.mode = mode;
    replay.level = level;
    replay.ending = ending;
    replay.score = score;
    replay.steps = 600;
    for (int64_t step = 0; step < 400; step += 4)
        replay.commands.push_back({step, {Command::MoveLeft}, false, 0x1234});
    return replay;
}

ArchivedReplay Head(int64_t number, GameMode mode, int32_t level, const char* ending,
                    int32_t score) {
    ArchivedReplay head;
    head.number = number;
    head.mode = mode;
    head.level = level;
    head.ending = ending;
    head.score = score;
    return head;
}

TEST(ReplayArchive, KeepsTheNewestTheBestOfEachModeAndTheFirstWinOfEachLevel) {
    std::vector<ArchivedReplay> kept;
    // Old games: a Classic best, a tie with it that came later, level 3's first and second win,
    // a lost level 3 and HardMode games below the best that comes among the newest.
    kept.push_back(Head(1, GameMode::Classic, 1, "over", 900));
    kept.push_back(Head(2, GameMode::Classic, 1, "over", 900));
    kept.push_back(Head(3, GameMode::Level, 3, "won", 50));
    kept.push_back(Head(4, GameMode::Level, 3, "won", 30));
    kept.push_back(Head(5, GameMode::Level, 3, "over", 10));
    kept.push_back(Head(6, GameMode::HardMode, 1, "over", 40));
    EXPECT_TRUE(ReplaysPastKeeping(kept).empty()) << "a small archive keeps everything";
    for (int64_t number = 7; number <= 6 + static_cast<int64_t>(kNewestReplaysKept); ++number)
        kept.push_back(Head(number, GameMode::HardMode, 1, "left", number == 50 ? 500 : 20));
    EXPECT_EQ(ReplaysPastKeeping(kept), (std::vector<int64_t>{2, 4, 5, 6}));
}

TEST(ReplayArchive, AFullArchiveDropsAsItKeepsAndNumbersStay) {
    engine::MemoryStore store;
    ArchiveReplay(store, Game(GameMode::Classic, 1, ReplayEnding::Over, 5000));
    ArchiveReplay(store, Game(GameMode::Level, 2, ReplayEnding::Won, 100));
    for (size_t i = 0; i < kNewestReplaysKept + 20; ++i)
        ArchiveReplay(store, Game(GameMode::HardMode, 1, ReplayEnding::Over, 10));
    const std::vector<ArchivedReplay> kept = ReadArchive(store);
    ASSERT_EQ(kept.size(), kNewestReplaysKept + 3) << "the newest, two specials, a HardMode best";
    EXPECT_EQ(kept[0].number, 1);
    EXPECT_EQ(kept[1].number, 2);
    EXPECT_EQ(kept[2].number, 3) << "the first HardMode game is its best";
    EXPECT_EQ(kept.back().number, static_cast<int64_t>(kNewestReplaysKept) + 22);
    const ReplayParse best = ParseReplay(ArchivedReplayText(store, 1));
    EXPECT_EQ(best.error, "");
    EXPECT_EQ(best.replay.score, 5000);
}

// 300 replays in the file, as an archive of before the bound has them: the store reads only
// their heads, and each game's end drops a few of the oldest, down to the archive's share.
TEST(ReplayArchive, AnOversizedArchiveInTheFileShrinksAFewReplaysAGame) {
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    const std::string text = ReplayToText(Game(GameMode::Classic, 1, ReplayEnding::Over, 7));
    {
        prefs_test::RawDb old(path);
        old.Exec(
            "CREATE TABLE replays(id INTEGER PRIMARY KEY, mode INTEGER, level INTEGER, "
            "ending TEXT, steps INTEGER, score INTEGER, hash TEXT, replay TEXT)");
        old.Exec("BEGIN");
        for (int i = 1; i <= 300; ++i) {
            old.Exec("INSERT INTO replays VALUES(" + std::to_string(i) + ", 2, 1, 'over', 600, " +
                     std::to_string(i == 10 ? 999 : 7) + ", '00000000000000ff', '" + text + "')");
        }
        old.Exec("COMMIT");
    }
    {
        engine::SqliteStore store(path);
        const std::vector<ArchivedReplay> heads = ReadArchive(store);
        ASSERT_EQ(heads.size(), 300u);
        EXPECT_TRUE(std::all_of(
            store.Rows("replays").begin(), store.Rows("replays").end(),
            [](const engine::TableRow& row) { return std::get<std::string>(row[6]).empty(); }))
            << "no replay text is read to list them";
        EXPECT_EQ(ArchivedReplayText(store, 10), text);
        ArchiveReplay(store, Game(GameMode::Classic, 1, ReplayEnding::Over, 8));
        store.CommitFrame();
    }
    const int dropped = static_cast<int>(kMostDroppedAtOnce);
    EXPECT_EQ(prefs_test::RawDb(path).Count("replays"), 301 - dropped);
    {
        engine::SqliteStore store(path);
        const std::vector<ArchivedReplay> heads = ReadArchive(store);
        EXPECT_EQ(heads[0].number, 1 + dropped) << "the oldest went first";
        for (int game = 0; game < 300; ++game) {
            ArchiveReplay(store, Game(GameMode::Classic, 1, ReplayEnding::Over, 8));
            store.CommitFrame();
        }
    }
    EXPECT_EQ(prefs_test::RawDb(path).Count("replays"), static_cast<int>(kNewestReplaysKept) + 1)
        << "the newest and the Classic best";
    engine::SqliteStore reopened(path);
    EXPECT_EQ(ReadArchive(reopened).front().number, 10);
    EXPECT_EQ(ReadArchive(reopened).back().number, 601);
}

}  // namespace
