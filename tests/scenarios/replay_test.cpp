// A game is a function of its start and its inputs at numbered steps: every recorded game,
// replayed, reaches the state it was recorded with, and a replay that does not says where.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/replay_runs.hpp"
#include "replay/replay_archive.hpp"
#include "replay/replay_text.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::ScenarioApp;
using scenario::TempFolder;

// A rhythm of moves, turns, holds and fast falls, with a pause while the fast fall is held
// (the pause menu lets go of it inside a step) and a few seconds paused that take no steps.
std::string PlayScript(const std::string& start, int moves) {
    // Each move presses a key, waits, sometimes pauses, lets go and waits again. Nothing is
    // random, so the same start and count give the same script.
    std::string script = start;
    const char* presses[] = {"press left", "press right", "press x", "press c", "press down"};
    const char* releases[] = {"release left", "release right", "", "", "release down"};
    for (int i = 0; i < moves; ++i) {
        // Since i * 7 moves on by 2 modulo 5, five moves in a row use each key once, and i / 5
        // shifts the next five by one. Moves 0 to 4 give kinds 0, 2, 4, 1, 3 and moves 5 to 9 give
        // 1, 3, 0, 2, 4, so the order changes from one group to the next.
        const int kind = (i * 7 + i / 5) % 5;
        // The key is down for 3 to 13 frames and the gap after the move is 17 to 29. The two
        // lengths have different periods, 11 and 13, so they drift against each other.
        script += std::string(presses[kind]) + "\nframes " + std::to_string(3 + i % 11) + "\n";
        // This has to come before the release line, or the fast fall would already be let go when
        // the menu opens. The first move to get here is 9: kind 4 and divisible by 3.
        if (kind == 4 && i % 3 == 0) script += "press escape\nframes 200\npress escape\n";
        if (*releases[kind] != '\0') script += std::string(releases[kind]) + "\n";
        script += "frames " + std::to_string(17 + (i * 5) % 13) + "\n";
    }
    return script;
}

struct ReplayTest : ::testing::Test {
    void SetUp() override { folder.Write("levels/level01.txt", scenario::PlainLevel()); }

    // Runs a script on a game over the folder's store file; the replays it added.
    std::vector<Replay> Record(const std::string& script, uint64_t seed) {
        std::vector<Replay> replays;
        ScenarioApp game(folder, seed);
        EXPECT_TRUE(game.Built()) << game.error;
        const size_t before = ReadArchive(game.app.scene->Store()).size();
        game.Script(script);
        const std::vector<ArchivedReplay> kept = ReadArchive(game.app.scene->Store());
        for (size_t i = before; i < kept.size(); ++i) {
            const ReplayParse parsed =
                ParseReplay(ArchivedReplayText(game.app.scene->Store(), kept[i].number));
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(HashText(parsed.replay.hash), kept[i].hash);
            replays.push_back(parsed.replay);
        }
        return replays;
    }

    ReplayVerdict Play(const Replay& replay) {
        // Only the level folder and the settings are passed on. The saved state, the player's
        // settings and the commands have to come from the replay, which is what the tests rely on.
        Options options;
        options.levelsDir = folder.Levels().string();
        options.settingsFile = std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json";
        ReplayApp app = BeginReplay(options, replay, true);
        EXPECT_EQ(app.error, "");
        // An ASSERT cannot be used in a function that returns a value, so a replay that was
        // refused leaves by hand before anything is played.
        if (!app.error.empty()) return {};
        return PlayToVerdict(app);
    }

    TempFolder folder;
};

TEST_F(ReplayTest, AScriptedGameOfEachModeReplaysToItsFinalHash) {
    const struct {
        const char* name;
        std::string start;
    } modes[] = {{"Classic", "call UIHome.ChangeMode 2\n"},
                 {"HardMode", "call UIHome.ChangeMode 1\n"},
                 {"Level", "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\n"}};
    // Collected over all three modes and checked once at the end, so no single mode has to contain
    // such a pause.
    bool inStep = false;
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // A lost game's menus take the keys that follow, so a script may play several games.
        const std::vector<Replay> replays = Record(PlayScript(mode.start, 120), 11);
        ASSERT_FALSE(replays.empty());
        EXPECT_GT(replays.front().commands.size(), 20u);
        for (const Replay& replay : replays) {
            EXPECT_EQ(replay.mode, replays.front().mode);
            inStep = inStep || std::any_of(replay.commands.begin(), replay.commands.end(),
                                           [](const ReplayCommand& c) { return c.inStep; });
            const ReplayVerdict verdict = Play(replay);
            EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
            // A match counts only at the last recorded step, not at some earlier one.
            EXPECT_EQ(verdict.step, replay.steps);
        }
    }
    EXPECT_TRUE(inStep) << "a pause let go of the fast fall inside a step";
}

TEST_F(ReplayTest, EveryGameOfASessionReplaysAlsoAfterEarlierGames) {
    // Losses, restarts and returns home between the games: each game carries what the games
    // before it left (pivot, colours, the last piece's shape) and its replay says so.
    std::string script = "call UIHome.ChangeMode 2\ncall ControlGame.IncreaseSpeed\n";
    // 2400 frames are 40 seconds of play. The 30 frames after the game over let it take effect
    // before the restart begins the second game.
    script += "frames 2400\ncall ControlGame.GameOver\nframes 30\ncall ControlGame.Restart\n";
    script += PlayScript("", 40) + "call ControlGame.ReturnHome\n";
    script += PlayScript("call UIHome.ChangeMode 1\n", 40);
    const std::vector<Replay> replays = Record(script, 3);
    // One game ended by GameOver, one left by ReturnHome and one still running when the script
    // ends. A further loss and restart among the moves would change this count.
    ASSERT_EQ(replays.size(), 3u);
    EXPECT_EQ(replays[0].ending, ReplayEnding::Over);
    EXPECT_EQ(replays[1].ending, ReplayEnding::Left);
    for (const Replay& replay : replays) {
        const ReplayVerdict verdict = Play(replay);
        EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
    }
}

TEST_F(ReplayTest, AResumedGameReplaysFromTheSavedStateItResumed) {
    // The returned replays are not needed; this run is here for the store it leaves. The second
    // run has another seed but opens the same store, so its first game goes on from there.
    Record(PlayScript("call UIHome.ChangeMode 2\n", 60), 5);  // quits with a saved game
    const std::vector<Replay> replays = Record(PlayScript("call UIHome.ChangeMode 2\n", 60), 6);
    ASSERT_FALSE(replays.empty());
    const Replay& resumed = replays.front();
    const auto next = std::find_if(resumed.saved.begin(), resumed.saved.end(),
                                   [](const auto& saved) { return saved.first == "NextPiece"; });
    ASSERT_NE(next, resumed.saved.end());
    // NextPiece is -1 once a saved game is finished, so any other value means that a running game
    // was taken up.
    EXPECT_NE(std::get<int>(next->second), -1) << "a game in progress was resumed";
    const ReplayVerdict verdict = Play(resumed);
    EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
    // The counter-check: the same commands without the saved state must fail, or the match above
    // would not show that the state is used.
    Replay fresh = resumed;
    fresh.saved.clear();
    EXPECT_FALSE(Play(fresh).matched) << "without its saved state the game is another one";
}

TEST_F(ReplayTest, ARevivalIsPartOfTheReplay) {
    folder.Write("levels/level01.txt", scenario::LostSoonLevel());
    const std::string script =
        "ads rewarded loaded\nads rewarded reward\nframes 2\ncall UIHome.ChangeMode 0\n"
        "call LevelChange.ChangeLevel 1\nframes 60\ncall ControlGame.Revival\nframes 5\n" +
        PlayScript("", 30);
    const std::vector<Replay> replays = Record(script, 8);
    ASSERT_EQ(replays.size(), 1u);
    const Replay& replay = replays.front();
    EXPECT_TRUE(
        std::any_of(replay.commands.begin(), replay.commands.end(),
                    [](const ReplayCommand& c) { return c.command.command == Command::Revive; }));
    const ReplayVerdict verdict = Play(replay);
    EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
}

TEST_F(ReplayTest, ThePlayersSettingsAndEveryControlArePartOfTheReplay) {
    std::string script =
        "call Settings.Hold falling\ncall Settings.RepeatDelay 200\n"
        "call Settings.RepeatPeriod 50\ncall UIHome.ChangeMode 2\n";
    for (int i = 0; i < 25; ++i) {
        script += "frames 35\ncall ControlGame.Hold\ncall ControlGame.RotateBack\n";
        script += i % 2 == 0 ? "press left\nframes 25\nrelease left\n"
                             : "press right\nframes 9\nrelease right\n";
        script += "call ControlGame.HardDrop\nframes 40\n";
    }
    const std::vector<Replay> replays = Record(script, 12);
    ASSERT_FALSE(replays.empty());
    const Replay& replay = replays.front();
    EXPECT_EQ(replay.player.hold, HoldRule::FallingPiece);
    EXPECT_FLOAT_EQ(replay.player.repeatDelay, 0.2f);
    for (const Command command : {Command::Hold, Command::RotateBack, Command::HardDrop}) {
        EXPECT_TRUE(
            std::any_of(replay.commands.begin(), replay.commands.end(),
                        [command](const ReplayCommand& c) { return c.command.command == command; }))
            << InfoOf(command).word;
    }
    const ReplayVerdict verdict = Play(replay);
    EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
    Replay otherRule = replay;
    otherRule.player.hold = HoldRule::NextPiece;
    EXPECT_FALSE(Play(otherRule).matched) << "the hold rule changes the game";
}

// The pause menu's settings change play while a game waits: each change is a command of the
// replay at its step, and the replay follows it there.
TEST_F(ReplayTest, SettingsChangedDuringAGameArePartOfItsReplay) {
    std::string script = "call UIHome.ChangeMode 2\nframes 70\ncall ControlGame.Hold\n";
    script += PlayScript("", 12) + "press escape\nframes 30\n";
    script += "call Settings.Hold falling\ncall Settings.RepeatDelay 250\npress escape\n";
    script += "frames 10\ncall ControlGame.Hold\n" + PlayScript("", 12);
    script += "call Settings.RepeatPeriod 40\n" + PlayScript("", 12);
    script += "call ControlGame.ReturnHome\n";
    const std::vector<Replay> replays = Record(script, 9);
    ASSERT_EQ(replays.size(), 1u);
    const Replay& replay = replays.front();
    EXPECT_EQ(replay.player.hold, HoldRule::NextPiece) << "as the game started";
    std::vector<Command> changed;
    for (const ReplayCommand& c : replay.commands) {
        if (InfoOf(c.command.command).setting) changed.push_back(c.command.command);
    }
    EXPECT_EQ(changed, (std::vector<Command>{Command::SetHoldRule, Command::SetRepeatDelay,
                                             Command::SetRepeatPeriod}));
    const ReplayVerdict verdict = Play(replay);
    EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;

    Replay unchanged = replay;
    std::erase_if(unchanged.commands,
                  [](const ReplayCommand& c) { return c.command.command == Command::SetHoldRule; });
    EXPECT_FALSE(Play(unchanged).matched) << "the hold rule changes the game from its step on";
    const ReplayParse reread = ParseReplay(ReplayToText(replay));
    ASSERT_EQ(reread.error, "");
    EXPECT_TRUE(Play(reread.replay).matched) << "through the text form too";
}

TEST_F(ReplayTest, ACommandMovedOneStepIsReportedAtItsStep) {
    const std::vector<Replay> replays = Record(PlayScript("call UIHome.ChangeMode 2\n", 40), 2);
    ASSERT_FALSE(replays.empty());
    const Replay& recorded = replays.back();
    // A command with room on both sides: moved a step either way it keeps the order.
    size_t index = 10;
    // Looks for a command between steps whose neighbours are at least two steps away. With
    // commands at 100, 103 and 105 the middle one fits, as 102 and 104 are both free; with 100,
    // 103 and 104 it does not. Starting at 10 keeps index - 1 valid.
    while (index + 1 < recorded.commands.size() &&
           (recorded.commands[index].inStep ||
            recorded.commands[index + 1].step <= recorded.commands[index].step + 1 ||
            recorded.commands[index - 1].step >= recorded.commands[index].step - 1)) {
        ++index;
    }
    // The search can run out of commands; the test then stops here, before the index is used.
    ASSERT_LT(index + 1, recorded.commands.size());
    for (const int64_t shift : {int64_t{1}, int64_t{-1}}) {
        // A fresh copy for each shift, so the second moves the command one step before its
        // recorded place and not back onto it.
        Replay moved = recorded;
        moved.commands[index].step += shift;
        const ReplayVerdict verdict = Play(moved);
        EXPECT_FALSE(verdict.matched);
        // The step reported is the one the command was moved to: for a command recorded at 103,
        // 104 and then 102.
        EXPECT_EQ(verdict.step, moved.commands[index].step) << verdict.detail;
        EXPECT_NE(verdict.detail.find(CommandName(moved.commands[index].command)),
                  std::string::npos)
            << verdict.detail;
    }
}

TEST_F(ReplayTest, AnotherLevelThanTheRecordedOneIsRefusedBeforePlay) {
    const std::string script = "call UIHome.ChangeMode 0\ncall LevelChange.ChangeLevel 1\n";
    const std::vector<Replay> replays = Record(PlayScript(script, 10), 4);
    ASSERT_FALSE(replays.empty());
    // Rewritten after recording, so the file has the same name but other contents than the replay
    // was made on.
    folder.Write("levels/level01.txt", scenario::WonAtOnceLevel());
    Options options;
    options.levelsDir = folder.Levels().string();
    options.settingsFile = std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json";
    // Called directly because Play expects an empty error, and here the error is the result
    // wanted.
    const ReplayApp app = BeginReplay(options, replays.back(), true);
    EXPECT_NE(app.error.find("not the level the replay was recorded on"), std::string::npos)
        << app.error;
}

// The winning replay of each shipped level (scripts/validate_levels.sh writes them): a change
// of the rules or of a level that breaks an old game shows here at once.
TEST(LevelReplays, EveryShippedLevelsWinningReplayStillWins) {
    namespace fs = std::filesystem;
    const fs::path source(BOXFALL_SOURCE_DIR);
    Options options;
    options.levelsDir = (source / "data/levels").string();
    options.settingsFile = (source / "data/settings.json").string();
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(source / "data/levels")) {
        if (entry.path().extension() != ".txt") continue;
        ++levels;
        // The fixture is paired by file name: level01.txt goes with level01.replay.
        const fs::path fixture =
            source / "tests/fixtures/levels" / (entry.path().stem().string() + ".replay");
        SCOPED_TRACE(fixture.filename().string());
        const ReplayParse parsed = ReadReplayFile(fixture.string());
        ASSERT_EQ(parsed.error, "") << "run scripts/validate_levels.sh";
        EXPECT_EQ(parsed.replay.ending, ReplayEnding::Won);
        ReplayApp app = BeginReplay(options, parsed.replay, true);
        ASSERT_EQ(app.error, "") << "run scripts/validate_levels.sh";
        // The ending checked above is only what the file says; playing it to a match shows that
        // today's rules still lead there.
        const ReplayVerdict verdict = PlayToVerdict(app);
        EXPECT_TRUE(verdict.matched) << "step " << verdict.step << ": " << verdict.detail;
    }
    // Without this, a folder with no level files would pass with nothing checked.
    EXPECT_GT(levels, 0);
}

}  // namespace
