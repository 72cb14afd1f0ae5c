#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/bot_games.hpp"
#include "app/game_session.hpp"
#include "app/replay_runs.hpp"
#include "bot/bot_player.hpp"
#include "bot/game_view.hpp"
#include "bot/placement_search.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::ScenarioApp;
using scenario::TempFolder;

bool SameCells(const rules::Piece& a, const rules::Piece& b) {
    return a.count == b.count && std::all_of(a.begin(), a.end(), [&b](const Location& at) {
               return std::find(b.begin(), b.end(), at) != b.end();
           });
}

std::string Cells(const rules::Piece& piece) {
    std::string text;
    for (const Location& at : piece)
        text += "(" + std::to_string(at.x) + "," + std::to_string(at.y) + ")";
    return text;
}

std::string Rows(const rules::Grid& grid) {
    std::string text;
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const int color = static_cast<int>(grid.ColorAt({x, y}));
            text += grid.Filled({x, y}) ? static_cast<char>('0' + color) : '.';
        }
        text += '\n';
    }
    return text;
}

enum Action { kTurn, kTurnBack, kLeft, kRight, kHardDrop, kLock, kWait, kActions };
constexpr std::array<const char*, kActions> kActionNames{"turn",      "turn back", "left", "right",
                                                         "hard drop", "lock",      "wait"};

struct Seen {
    std::array<int, kActions> compared{};
    int clears = 0;  ///< locks that cleared rows
    int losses = 0;  ///< locks that lost the game
};

// Drops the piece hard, which locks it (after the flash of the rows it fills): the board, the
// rows cleared, the missions counted and the loss come out as rules::Lock foresaw them. The next piece enters over whatever stood
// in its cells, so those cells are left out of the comparison.
void ExpectTheLockForeseen(ScenarioApp& app, ControlGame& game, const bot::GameView& view,
                           Seen& seen) {
    rules::Piece resting = view.piece;
    rules::Drop(view.board, resting);
    rules::Grid expected = view.board;
    const rules::LockResult foreseen =
        rules::Lock(expected, resting.Cells(), static_cast<BoxColor>(view.pieceColor));
    const int32_t pieces = game.Tally().pieces;
    const int32_t rows = game.CountLine();
    game.HardDrop();
    for (int frame = 0; frame < 200 && game.Tally().pieces == pieces; ++frame)
        app.Frames(1);
    ASSERT_EQ(game.Tally().pieces, pieces + 1) << "the dropped piece never locked";
    EXPECT_EQ(game.CountLine() - rows, foreseen.rows) << "rows cleared";
    bot::MissionCounters counted = view.missions;
    counted.Count(foreseen);
    EXPECT_EQ(game.mission1Value, counted.first) << "mission 1";
    EXPECT_EQ(game.mission2Value, counted.second) << "mission 2";
    ASSERT_EQ(GameLost(app.Scene()), foreseen.lost) << "the loss";
    rules::Grid actual = game.Colors();
    if (!foreseen.lost) {
        for (const Location& at : game.PieceCells()) {
            actual.Empty(at);
            expected.Empty(at);
        }
    }
    ASSERT_TRUE(actual == expected) << "locking " << Cells(resting) << " on\n"
                                    << Rows(view.board) << "the rules foresaw\n"
                                    << Rows(expected) << "the game made\n"
                                    << Rows(actual);
    seen.clears += foreseen.rows > 0 ? 1 : 0;
    seen.losses += foreseen.lost ? 1 : 0;
}

// `actions` random actions on the game's falling piece, each move foreseen with the move rules
// on what the bot sees of the game; waits between them let pieces fall and lock on their own.
void CompareMoves(ScenarioApp& app, uint32_t seed, int actions, Seen& seen) {
    std::mt19937 random(seed);
    for (int taken = 0; taken < actions;) {
        ControlGame& game = app.Get<ControlGame>();
        const bot::GameView view = bot::ReadView(game);
        if (view.clearing || view.piece.count == 0 || GameLost(app.Scene())) {
            if (GameLost(app.Scene())) game.Restart();
            app.Frames(1);
            continue;
        }
        const auto action = static_cast<Action>(random() % kActions);
        ++taken;
        ++seen.compared[action];
        rules::Piece expected = view.piece;
        switch (action) {
            case kTurn:
                rules::Turn(view.board, expected, rules::Spin::Clockwise);
                game.Rotate();
                break;
            case kTurnBack:
                rules::Turn(view.board, expected, rules::Spin::Anticlockwise);
                game.RotateBack();
                break;
            case kLeft:
            case kRight:
                rules::Shift(view.board, expected, {action == kLeft ? -1 : 1, 0});
                game.MoveHorizontal(action == kLeft);
                game.StopHorizontal();
                break;
            case kHardDrop:  // a hard drop locks the piece where it lands
            case kLock:
                ExpectTheLockForeseen(app, game, view, seen);
                if (testing::Test::HasFatalFailure()) return;
                continue;
            case kWait:
            case kActions:
                app.Frames(static_cast<int>(random() % 40));  // falls, locks and new pieces
                continue;
        }
        const rules::Piece actual = bot::ReadView(game).piece;
        ASSERT_TRUE(SameCells(expected, actual) && expected.pivot == actual.pivot)
            << kActionNames[action] << " of " << Cells(view.piece) << " on\n"
            << Rows(view.board) << "the rules foresaw " << Cells(expected) << ", the game made "
            << Cells(actual);
    }
}

// The six lowest rows full in mixed colours but for a hole under the spawn point, where pieces
// that fall straight down clear them; the mission counts the red boxes cleared.
std::string HoledLevel() {
    std::vector<std::string> rows = scenario::EmptyRows();
    for (int y = 0; y < 6; ++y) {
        std::string& row = rows[static_cast<size_t>(kBoardHeight - 1 - y)];
        for (int x = 0; x < kBoardWidth; ++x) {
            if (x < 3 || x > 6) row[static_cast<size_t>(x)] = static_cast<char>('1' + (x + y) % 7);
        }
    }
    return scenario::LevelText("16_99999", "0_0", rows);
}

// The game and the bot move pieces by the one set of move rules: every turn either way,
// sideways move, hard drop and lock that the rules foresee on the boards real play builds is
// the one the game makes. All sixteen shapes on an empty board, the basic ones over rows
// waiting to be cleared.
TEST(MoveRules, TheGameMakesEveryMoveAndLockTheRulesForesee) {
    const struct {
        const char* name;
        std::string level;
        std::vector<std::pair<std::string, std::string>> start;
        int clears;  ///< locks that clear rows, at least
    } runs[] = {
        {"HardMode", scenario::PlainLevel(), {{"UIHome.ChangeMode", "1"}}, 0},
        {"a level of holed rows",
         HoledLevel(),
         {{"UIHome.ChangeMode", "0"}, {"LevelChange.ChangeLevel", "1"}},
         15},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        TempFolder folder;
        folder.Write("levels/level01.txt", run.level);
        ScenarioApp app(folder, 21);
        ASSERT_TRUE(app.Built()) << app.error;
        for (const auto& [operation, argument] : run.start)
            app.Call(operation, argument);
        Seen seen;
        CompareMoves(app, 7, 4000, seen);
        if (HasFatalFailure()) return;
        for (int action = 0; action < kWait; ++action)
            EXPECT_GT(seen.compared[static_cast<size_t>(action)], 400)
                << kActionNames[static_cast<size_t>(action)];
        EXPECT_GE(seen.clears, run.clears) << "locks that cleared rows";
        EXPECT_GT(seen.losses, 10) << "locks that lost the game";
    }
}

// Rows 0 to `rows - 1` full but for column 10.
rules::Grid Well(int rows) {
    rules::Grid board;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < kBoardWidth - 1; ++x)
            board.Put({x, y}, BoxColor::Green);
    }
    return board;
}

bool InWell(const rules::Piece& piece) {
    return std::all_of(piece.begin(), piece.end(),
                       [](const Location& at) { return at.x == kBoardWidth - 1; });
}

TEST(BotChoice, ClearsRowsUnlessTheLevelAsksForMoreAtOnce) {
    bot::Situation s;
    s.board = Well(2);
    s.piece = rules::SpawnedPiece(PieceType::I);
    s.next = PieceType::Square;
    s.mayHold = false;
    const bot::Weights weights;
    EXPECT_TRUE(InWell(bot::Choose(s, weights).placement.landing)) << "two rows for the I";
    s.level = true;
    s.missions = {MissonType::x3, 1, 0};
    EXPECT_FALSE(InWell(bot::Choose(s, weights).placement.landing))
        << "two rows at once would not count for three at once";
    s.board = Well(3);
    const bot::Choice three = bot::Choose(s, weights);
    EXPECT_TRUE(InWell(three.placement.landing)) << "three rows at once win the level";
    EXPECT_EQ(three.value, weights.won);
}

TEST(BotChoice, HoldsToBringTheHeldPieceNextWhenItFitsBetter) {
    bot::Situation s;
    s.board = Well(4);
    s.piece = rules::SpawnedPiece(PieceType::Square);
    s.next = PieceType::Z;
    s.held = PieceType::I;
    const bot::Choice choice = bot::Choose(s, bot::Weights{});
    EXPECT_TRUE(choice.hold) << "the held I clears four rows after the square";
    EXPECT_FALSE(InWell(choice.placement.landing));
    s.mayHold = false;
    EXPECT_FALSE(bot::Choose(s, bot::Weights{}).hold);
    // Under the falling-piece rule the hold brings the I in now, in place of the square.
    s.mayHold = true;
    s.holdsFalling = true;
    const bot::Choice now = bot::Choose(s, bot::Weights{});
    EXPECT_TRUE(now.hold);
    EXPECT_TRUE(InWell(now.placement.landing));
    EXPECT_EQ(now.placement.landing.type, PieceType::I);
}

// The bot's count of the missions follows the game's: only mission 1's kind counts, mission 2
// takes the events once mission 1 is done, and the surplus of one count is lost.
TEST(BotMissions, ALockCountsTheMissionsAsTheGameDoes) {
    const struct {
        MissonType type;
        int32_t first, second;
        int rows, red;
        int32_t expectFirst, expectSecond;
    } cases[] = {
        {MissonType::Line, 3, 5, 4, 0, 0, 4},        // the fourth row goes to mission 2
        {MissonType::Score, 50, 300, 1, 0, 0, 292},  // 100 ends mission 1; the piece's 8 go on
        {MissonType::Red, 2, 4, 1, 3, 0, 3},         // red boxes past mission 1 count for mission 2
        {MissonType::x2, 1, 0, 1, 0, 1, 0},          // one row is no double
        {MissonType::x2, 1, 0, 2, 0, 0, 0},
        {MissonType::x3, 1, 1, 4, 0, 1, 1},    // four rows are not three
        {MissonType::Line, 0, 2, 0, 0, 0, 2},  // a piece without rows counts no line
    };
    for (const auto& c : cases) {
        bot::MissionCounters counters{c.type, c.first, c.second};
        rules::LockResult lock;
        lock.rows = c.rows;
        lock.clearedColors[static_cast<size_t>(BoxColor::Red)] = c.red;
        counters.Count(lock);
        EXPECT_EQ(counters.first, c.expectFirst) << static_cast<int>(c.type) << " " << c.rows;
        EXPECT_EQ(counters.second, c.expectSecond) << static_cast<int>(c.type) << " " << c.rows;
    }
}

// The bot plays through the player's controls only, so its games are replays like any other.
TEST(BotGame, AClassicGameClearsRowsWithoutALossAndReplaysToItsHash) {
    Options options;
    options.settingsFile = std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json";
    options.levelsDir = std::string(BOXFALL_SOURCE_DIR) + "/data/levels";
    const BotGameResult game = PlayBotGame(options, GameMode::Classic, 1, 3, 100);
    ASSERT_EQ(game.error, "");
    EXPECT_FALSE(game.lost);
    EXPECT_EQ(game.pieces, 100);
    EXPECT_GE(game.rows, 30) << "100 pieces of four boxes fill 36 rows";
    const ReplayParse parsed = ParseReplay(game.replay);
    ASSERT_EQ(parsed.error, "");
    ReplayApp replay = BeginReplay(options, parsed.replay, true);
    ASSERT_EQ(replay.error, "");
    const ReplayVerdict verdict = PlayToVerdict(replay);
    EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
}

// Under the falling-piece hold the bot holds through the player's control too, and the game
// replays with the player's setting.
TEST(BotGame, UnderTheFallingPieceHoldItsGameReplaysToo) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    std::string replay;
    {
        ScenarioApp app(folder, 17);
        ASSERT_TRUE(app.Built()) << app.error;
        app.Call("Settings.Hold", "falling");
        app.Call("UIHome.ChangeMode", "2");
        bot::BotPlayer player;
        for (int step = 0; step < 6000 && !GameLost(app.Scene()); ++step) {
            player.Act(app.Scene());
            StepGame(app.app);
        }
        EXPECT_FALSE(GameLost(app.Scene()));
        EXPECT_GE(app.Get<ControlGame>().CountLine(), 20);
        app.app.scene->ForEach<GameRecorder>([&replay](GameRecorder& recorder) {
            recorder.EndNow();
            replay = ReplayToText(*recorder.LastFinished());
        });
    }
    EXPECT_NE(replay.find("setting hold falling\n"), std::string::npos);
    EXPECT_NE(replay.find(" hold "), std::string::npos) << "the bot used the hold";
    Options options;
    options.settingsFile = std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json";
    options.levelsDir = folder.Levels().string();
    ReplayApp played = BeginReplay(options, ParseReplay(replay).replay, true);
    ASSERT_EQ(played.error, "");
    const ReplayVerdict verdict = PlayToVerdict(played);
    EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
}

}  // namespace
