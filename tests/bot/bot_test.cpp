#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "app/bot_games.hpp"
#include "app/game_session.hpp"
#include "app/replay_runs.hpp"
#include "bot/game_view.hpp"
#include "bot/placement_search.hpp"
#include "playfield/control_game.hpp"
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
        ControlGame& game = *ControlGame::instance;
        const bot::GameView view = bot::ReadView(game);
        if (view.clearing || view.piece.count == 0 || GameLost()) {
            if (GameLost()) game.Restart();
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
    s.missions = {static_cast<int32_t>(MissonType::x3), 1, 0};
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

}  // namespace
