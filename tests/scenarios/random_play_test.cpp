// Seeded random play through the script driver, the game checked after every step: the board
// as drawn is the board in Matrix, the falling piece is on it, the saved game is one moment of
// the running game, and score and cleared rows only fall at a new game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/random.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"
#include "store/game_manager.hpp"
#include "support/board_check.hpp"

namespace {

using scenario::ScenarioApp;
using scenario::TempFolder;
using Lines = std::vector<std::string>;

constexpr int kSteps = 20000;

struct ModeCase {
    const char* name;
    GameMode mode;
    std::vector<std::string> start;  ///< operations that start a game from the home screen
    std::string again;               ///< the operation that starts the next game
    uint64_t seed;
};

/// A player with a plan for each piece (a few turns, a column, maybe a fast drop) and random
/// presses of every kind between, during row clears and losses too; now and then a hold, a
/// pause, a trip home and back, or a new game. It acts between frames, as the script driver's
/// `call` lines do.
class RandomPlayer {
public:
    RandomPlayer(ScenarioApp& game, const ModeCase& mode) : game_(game), mode_(mode) {
        random_.Seed(mode.seed);
    }

    /// One moment between two frames; true when it started a new game.
    bool Act() {
        const ControlGame& play = game_.Get<ControlGame>();
        if (pauseLeft_ > 0 && --pauseLeft_ == 0) Call("ControlGame.Continue");
        if (pauseLeft_ > 0) return false;
        if (game_.app.scene->TimeScale() == 0.0f || !play.InGame()) {
            // Lost, over or won: a new game after a while, once a loss's countdown has run out.
            if (++waited_ < waitFor_ ||
                game_.app.scene->Routines().IsRunning(play.CountdownRoutine()))
                return false;
            return NewGame(true);
        }
        waited_ = 0;
        const int roll = random_.Range(0, 100000);
        if (roll < 3) return NewGame(true);
        if (roll < 8) return NewGame(false);
        if (roll < 150) {
            Call("ControlGame.Pause");
            pauseLeft_ = random_.Range(1, 40);
            return false;
        }
        if (roll < 600) Call("ControlGame.Hold");
        // Presses come often during a row clear, where the settled piece must not move.
        if ((roll >= 600 && roll < 2000) || (play.IsDestroyRow() && roll < 25000)) Noise();
        FollowPlan(play);
        return false;
    }

private:
    void Call(const std::string& operation, const std::string& argument = "") {
        EXPECT_EQ(CallOperation(*game_.app.scene, operation, argument), "") << operation;
    }

    // A restart (or the next level), or home and back, which resumes an endless game.
    bool NewGame(bool again) {
        waited_ = 0;
        waitFor_ = random_.Range(20, 120);
        steps_ = {};
        if (again) {
            Call(mode_.again);
            // The next level follows a win only: after any other end, the game restarts.
            if (game_.Get<ControlGame>().Flow() != FlowState::Playing) Call("ControlGame.Restart");
        } else {
            Call("ControlGame.ReturnHome");
        }
        if (!game_.Get<ControlGame>().InGame()) {
            for (const std::string& line : mode_.start) {
                std::istringstream words(line);
                std::string operation;
                std::string argument;
                words >> operation >> argument;
                Call(operation, argument);
            }
        }
        return true;
    }

    void Noise() {
        switch (random_.Range(0, 8)) {
            case 0:
                Call("ControlGame.MoveHorizontal", random_.Range(0, 2) == 0 ? "true" : "false");
                break;
            case 1:
                Call("ControlGame.StopHorizontal");
                break;
            case 2:
                Call("ControlGame.Rotate");
                break;
            case 3:
                Call("ControlGame.IncreaseSpeed");
                break;
            case 4:
                Call("ControlGame.RotateBack");
                break;
            case 5:
                Call("ControlGame.HardDrop");
                break;
            default:
                Call("ControlGame.DecreaseSpeed");
                break;
        }
    }

    // A new piece gets a plan: turns, then a move of some columns, then perhaps a fast drop.
    void FollowPlan(const ControlGame& play) {
        if (play.currentBox.empty() || play.PieceSettled()) return;
        const Piece piece{play.currentBox.front().Get(), play.score};
        if (!(piece == piece_)) {
            piece_ = piece;
            Call("ControlGame.DecreaseSpeed");
            // Mostly where the piece as it stands fits best, so that rows fill and clear.
            const bool aimed = random_.Range(0, 10) < 8;
            steps_.turns = aimed ? 0 : random_.Range(0, 4);
            steps_.columns = aimed ? BestShift(play) : random_.Range(-5, 6);
            steps_.drop = random_.Range(0, 10) < 9;
            steps_.holding = 0;
        }
        if (steps_.turns > 0) {
            --steps_.turns;
            Call("ControlGame.Rotate");
        } else if (steps_.columns != 0 && steps_.holding == 0) {
            Call("ControlGame.MoveHorizontal", steps_.columns < 0 ? "true" : "false");
            // The first column at once, one more every 0.12 s (7.2 frames).
            steps_.holding = 1 + (std::abs(steps_.columns) - 1) * 8;
            steps_.columns = 0;
        } else if (steps_.holding > 0) {
            if (--steps_.holding == 0) Call("ControlGame.StopHorizontal");
        } else if (steps_.drop) {
            steps_.drop = false;
            Call("ControlGame.IncreaseSpeed");
        }
    }

    // The sideways shift after which the piece, dropped straight down, completes the most rows
    // and lies lowest.
    static int BestShift(const ControlGame& play) {
        const auto settled = [&play](int x, int y) {
            return play.Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)] &&
                   !play.CheckPieceItseft({x, y});
        };
        int best = 0;
        int bestValue = -1000000;
        for (int shift = -kBoardWidth; shift <= kBoardWidth; ++shift) {
            std::vector<Location> cells;
            for (const BoxRef& box : play.currentBox)
                cells.push_back({box->location.x + shift, box->location.y});
            const auto blocked = [&](int dy) {
                return std::any_of(cells.begin(), cells.end(), [&](Location l) {
                    return l.x < 0 || l.x >= kBoardWidth || l.y + dy < 0 ||
                           (l.y + dy < kBoardHeight && settled(l.x, l.y + dy));
                });
            };
            if (blocked(0)) continue;
            int drop = 0;
            while (!blocked(drop - 1))
                --drop;
            const auto landed = [&](int x, int y) {
                return std::any_of(cells.begin(), cells.end(),
                                   [&](Location c) { return c.x == x && c.y + drop == y; });
            };
            int value = 0;
            for (const Location& l : cells) {
                const int y = l.y + drop;
                int filled = 0;
                for (int x = 0; x < kBoardWidth; ++x)
                    filled += settled(x, y) || landed(x, y) ? 1 : 0;
                value += filled == kBoardWidth ? 100 : -y;
            }
            if (value > bestValue) {
                bestValue = value;
                best = shift;
            }
        }
        return best;
    }

    struct Piece {
        const ControlBox* first = nullptr;
        int32_t score = -1;
        bool operator==(const Piece&) const = default;
    };
    struct Plan {
        int turns = 0;
        int columns = 0;
        int holding = 0;  ///< frames a direction stays pressed
        bool drop = false;
    };

    ScenarioApp& game_;
    const ModeCase& mode_;
    engine::Random random_;
    Piece piece_;
    Plan steps_;
    int pauseLeft_ = 0;
    int waited_ = 0;
    int waitFor_ = 100;
};

// A board whose two lowest rows are full and whose next eight lack the boxes of columns
// `well` and `well` + 1: the first lock clears rows, and so does a piece dropped in the well.
std::vector<std::string> WellRows(engine::Random& random, size_t well) {
    std::vector<std::string> rows = scenario::EmptyRows();
    const char colours[] = "12345679";
    for (size_t r = 9; r < rows.size(); ++r) {
        for (char& cell : rows[r])
            cell = colours[random.Range(0, 8)];
        if (r >= 17) continue;
        rows[r][well] = '.';
        rows[r][well + 1] = '.';
    }
    return rows;
}

// Saved endless games and levels that start on such boards.
void LayOutBoards(const TempFolder& folder, uint64_t seed) {
    engine::Random random;
    random.Seed(seed);
    scenario::SavedGame saved;
    saved.board = WellRows(random, 4);  // under the spawn point, where a piece left alone falls
    saved.next = 0;
    WriteSavedGame(folder.Store(), saved);
    saved.board = WellRows(random, 4);
    WriteSavedGame(folder.Store(), saved, true);
    const char* missions[] = {"2_3", "1_900", "3_1", "2_40"};
    for (int level = 1; level <= 8; ++level) {
        const std::string name = "levels/level0" + std::to_string(level) + ".txt";
        const auto well = static_cast<size_t>(random.Range(0, 10));
        folder.Write(name, scenario::LevelText(missions[level % 4], "0_0", WellRows(random, well)));
    }
}

// What differs between the live game and the saved game that a resume would rebuild (the
// store's fields, which every save writes through as it sets them).
Lines SaveProblems(const ControlGame& game, const GameManager& saved) {
    Lines problems;
    for (size_t x = 0; x < saved.matrix.size(); ++x) {
        for (size_t y = 0; y < saved.matrix[x].size(); ++y) {
            const BoxRef& cell = game.Matrix[x][y];
            if (saved.matrix[x][y] != (cell ? cell->color : BoxColor::Space)) {
                problems.push_back(
                    "the saved board differs in " +
                    testing_support::Cell({static_cast<int>(x), static_cast<int>(y)}));
            }
        }
    }
    // A lost game's settled piece is saved as no falling piece.
    std::vector<Location> piece;
    for (const BoxRef& box : game.currentBox) {
        if (!game.Lost()) piece.push_back(box->location);
    }
    if (saved.currentPiece != piece) problems.push_back("the saved piece differs");
    if (saved.rotatePivot != game.rotatePivot) problems.push_back("the saved pivot differs");
    if (saved.score != game.score) problems.push_back("the saved score differs");
    if (saved.nextPiece != static_cast<int32_t>(game.nextType) || saved.nextColor != game.nextColor)
        problems.push_back("the saved next piece differs");
    if (saved.holdPiece != game.holdType || saved.holdColor != game.holdColor)
        problems.push_back("the saved hold differs");
    return problems;
}

class RandomPlay : public testing::TestWithParam<ModeCase> {};

TEST_P(RandomPlay, EveryStepKeepsTheBoardTheSaveAndTheCountsSound) {
    const ModeCase& mode = GetParam();
    {
        TempFolder folder;
        LayOutBoards(folder, mode.seed);
        ScenarioApp game(folder, mode.seed);
        ASSERT_TRUE(game.Built()) << game.error;
        RandomPlayer player(game, mode);
        int frame = 0;
        bool newGame = true;
        int score = 0;
        int rows = 0;
        int cleared = 0;
        int locks = 0;
        int games = 0;
        Lines problems;
        std::ostringstream out;
        ScriptDriver driver(game.app, scenario::kFrame, out);
        driver.SetAfterFrame([&] {
            ++frame;
            const ControlGame& play = game.Get<ControlGame>();
            if (problems.empty()) {
                if (play.score < score || play.CountLine() < rows) {
                    if (!newGame) problems.push_back("score or rows went down without a new game");
                } else {
                    cleared += play.CountLine() - rows;
                    if ((play.score - score) % 100 != 0) ++locks;
                }
                for (const std::string& problem : testing_support::BoardProblems(play))
                    problems.push_back(problem);
                const GameManager* saved = SavedGameOf(game.Scene(), mode.mode);
                // A saved game marked finished is never resumed.
                if (saved != nullptr && play.InGame() && saved->nextPiece != -1) {
                    for (const std::string& problem : SaveProblems(play, *saved))
                        problems.push_back(problem);
                }
                if (!problems.empty())
                    problems.insert(problems.begin(), "after step " + std::to_string(frame));
            }
            score = play.score;
            rows = play.CountLine();
            newGame = player.Act();
            games += newGame ? 1 : 0;
        });
        std::string script;
        for (const std::string& line : mode.start)
            script += "call " + line + "\n";
        std::istringstream in(script + "frames " + std::to_string(kSteps) + "\n");
        std::ostringstream err;
        ASSERT_EQ(driver.Run(in, mode.name, err), 0) << err.str();
        EXPECT_EQ(frame, kSteps);
        EXPECT_EQ(problems, Lines{});
        // The player really plays: pieces lock, rows clear, games end and begin.
        const std::string played = std::to_string(locks) + " locks, " + std::to_string(cleared) +
                                   " rows, " + std::to_string(games) + " games";
        EXPECT_GT(locks, 150) << played;
        EXPECT_GT(cleared, 3) << played;
        EXPECT_GT(games, 5) << played;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RandomPlay,
    testing::Values(
        ModeCase{"Classic", GameMode::Classic, {"UIHome.ChangeMode 2"}, "ControlGame.Restart", 11},
        ModeCase{
            "HardMode", GameMode::HardMode, {"UIHome.ChangeMode 1"}, "ControlGame.Restart", 12},
        ModeCase{"Level",
                 GameMode::Level,
                 {"UIHome.ChangeMode 0", "LevelChange.ChangeLevel 1"},
                 "ControlGame.NextLevel",
                 13}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
