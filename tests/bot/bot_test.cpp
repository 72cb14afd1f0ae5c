#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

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

bool SameCells(const bot::Piece& a, const bot::Piece& b) {
    return a.count == b.count && std::all_of(a.begin(), a.end(), [&b](const Location& at) {
               return std::find(b.begin(), b.end(), at) != b.end();
           });
}

std::string Cells(const bot::Piece& piece) {
    std::string text;
    for (const Location& at : piece)
        text += "(" + std::to_string(at.x) + "," + std::to_string(at.y) + ")";
    return text;
}

// The bot plans with its own copy of the rules: it must agree with the game on every turn and
// sideways move, of all sixteen shapes, on the boards real play builds.
TEST(BotRules, TurnsAndSidewaysMovesComeOutAsTheGameMakesThem) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp app(folder, 21);
    ASSERT_TRUE(app.Built()) << app.error;
    app.Call("UIHome.ChangeMode", "1");
    std::mt19937 random(7);
    int compared = 0;
    for (int i = 0; i < 4000 && compared < 2500; ++i) {
        ControlGame& game = app.Get<ControlGame>();
        const bot::GameView view = bot::ReadView(game);
        if (view.clearing || view.piece.count == 0 || GameLost(app.Scene())) {
            if (GameLost(app.Scene())) game.Restart();
            app.Frames(1);
            continue;
        }
        bot::Piece expected = view.piece;
        const int action = static_cast<int>(random() % 4);
        if (action == 0) {
            bot::Turn(view.board, expected);
            game.Rotate();
        } else if (action < 3) {
            bot::Shift(view.board, expected, action == 1 ? -1 : 1, 0);
            game.MoveHorizontal(action == 1);
            game.StopHorizontal();
        } else {
            app.Frames(static_cast<int>(random() % 40));  // falls, locks and new pieces
            continue;
        }
        const bot::Piece actual = bot::ReadView(game).piece;
        ASSERT_TRUE(SameCells(expected, actual) && expected.pivot == actual.pivot)
            << "action " << action << " on " << Cells(view.piece) << ": the bot expected "
            << Cells(expected) << ", the game made " << Cells(actual);
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

// Rows 0 to `rows - 1` full but for column 10.
bot::Board Well(int rows) {
    bot::Board board;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < kBoardWidth - 1; ++x)
            board.Put({x, y}, 3);
    }
    return board;
}

bool InWell(const bot::Piece& piece) {
    return std::all_of(piece.begin(), piece.end(),
                       [](const Location& at) { return at.x == kBoardWidth - 1; });
}

TEST(BotChoice, ClearsRowsUnlessTheLevelAsksForMoreAtOnce) {
    bot::Situation s;
    s.board = Well(2);
    s.piece = bot::SpawnedPiece(PieceType::I);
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
    s.piece = bot::SpawnedPiece(PieceType::Square);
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
        bot::LockResult lock;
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
            player.Act(app.Get<ControlGame>(), TakesControls(app.Scene()));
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
