// What a player earns is stored when it is earned, before the advertisement that follows: the
// real binary, on the visible test advertisements, wins a level or ends a game with a new best
// and is killed (SIGKILL) or closed (its quit path) while the interstitial is on screen, at its
// first frame or once it offers Close. The next start finds the level unlocked and the best,
// the record and the finished game stored.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "scenarios/scenario_app.hpp"
#include "support/run_program.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// A Classic game of 500 points one lock from its loss: a flat I rests on the stack, and the
// piece after it cannot leave the top row.
scenario::SavedGame OneLockFromTheTop() {
    scenario::SavedGame saved;
    saved.board[1] = "...3333....";
    for (size_t line = 2; line < 19; ++line)
        saved.board[line] = "9999999999.";
    saved.current = {{3, 17}, {4, 17}, {5, 17}, {6, 17}};
    saved.pivot = {4, 17};
    saved.score = 500;
    return saved;
}

// The test advertisements load first; then the game reaches its result and the interstitial
// is on screen when the dump is printed, `later` frames into it.
std::string Script(bool win, int later, bool quit) {
    std::string script = "seconds 1.5\n";
    if (win) {
        script += "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\nseconds 2\n";
    } else {
        script += "call UIHome.ChangeMode 2\nseconds 2\ncall ControlGame.GameOver\nframes 1\n";
    }
    script += "frames " + std::to_string(later) + "\ndump\n";
    return script + (quit ? "quit\n" : "seconds 100000\n");
}

struct Earned {
    int unlocked = 0;
    int best = 0;
    size_t records = 0;
    int nextPiece = 0;  ///< -1: the saved Classic game is finished
};

Earned Read(const TempFolder& folder) {
    ScenarioApp game(folder);
    EXPECT_TRUE(game.Built()) << game.error;
    if (!game.Built()) return {};
    const std::vector<json> dumps = game.Script("dump\ndump records\n");
    Earned earned;
    earned.unlocked = dumps[0]["unlocked"].get<int>();
    earned.records = dumps[1]["records"].size();
    earned.best = game.Scene().Store().GetInt("Best");
    earned.nextPiece = game.Scene().Store().GetInt("NextPiece");
    return earned;
}

TEST(EarnedBeforeTheAd, AWinAndABestOutliveAKillOrACloseDuringTheInterstitial) {
    for (const bool win : {true, false}) {
        for (const int later : {0, 150}) {  // its first frame; Close offered after 2 s
            for (const bool quit : {false, true}) {
                SCOPED_TRACE(std::string(win ? "the win" : "the game over") + ", " +
                             std::to_string(later) + " frames into its ad, " +
                             (quit ? "closed" : "killed"));
                TempFolder folder;
                folder.Write("levels/level01.txt", scenario::WonAtOnceLevel());
                folder.Write("levels/level02.txt", scenario::PlainLevel());
                WriteSavedGame(folder.Store(), OneLockFromTheTop());
                folder.Write("play.txt", Script(win, later, quit));
                testing_support::BackgroundProgram run(
                    BOXFALL_BINARY,
                    {"--headless", "--test-ads", "--script", (folder.path / "play.txt").string(),
                     "--store", folder.Store().string(), "--levels", folder.Levels().string(),
                     "--seed", "3"},
                    folder.path);
                ASSERT_TRUE(run.Started()) << "cannot start " << BOXFALL_BINARY;
                const std::string line = run.ReadLine();
                if (!quit) kill(run.Pid(), SIGKILL);
                const testing_support::ProgramRun ended = run.Finish();
                ASSERT_FALSE(line.empty()) << "no dump: " << ended.err;
                const json shown = json::parse(line);
                ASSERT_EQ(shown["adShowing"], true) << "the interstitial is on screen";
                ASSERT_TRUE(scenario::Menu(shown, "ingame"));
                EXPECT_EQ(ended.code, quit ? 0 : -1) << (quit ? "closed" : "killed") << ended.err;

                const Earned earned = Read(folder);
                if (win) {
                    EXPECT_EQ(earned.unlocked, 2) << "level 2 unlocked";
                } else {
                    EXPECT_EQ(earned.best, 516) << "the new best: the game's 500 and two pieces";
                    EXPECT_EQ(earned.records, 1u) << "the game in the records";
                    EXPECT_EQ(earned.nextPiece, -1) << "the game is over: the next one is fresh";
                }
            }
        }
    }
}

}  // namespace
