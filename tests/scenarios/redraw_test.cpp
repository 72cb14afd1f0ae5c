// A window draws only what changed: the real scene through the frame pacer, as the desktop
// loop runs it, with the time the loop would sleep handed over at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/frame_pacer.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// The desktop loop without its window: sleeps as long as the pacer allows, wakes, runs the
// due steps and presents when the pacer says so.
class Window {
public:
    explicit Window(ScenarioApp& game) : game_(game), pacer(*game.app.scene, game.app.camera) {}

    /// Lives `seconds` of real time; `onPresent` sees the scene at each present.
    void Live(double seconds, const std::function<void()>& onPresent = {}) {
        while (seconds > 1e-9) {
            const double nap = std::min(pacer.SecondsToSleep(), seconds);
            seconds -= nap;
            ++wakes;
            pacer.CatchUp(nap);
            pacer.Advance(0.0);
            if (!pacer.FrameReady()) continue;
            pacer.Presented();
            ++presents;
            if (onPresent) onPresent();
        }
    }
    /// Input as the loop hands it on: between two steps, then a wake.
    void Input(const std::function<void()>& deliver) {
        deliver();
        pacer.InputArrived();
    }
    double RealTime() const { return game_.app.scene->GetClock().RealTime(); }

    ScenarioApp& game_;
    engine::FramePacer pacer;
    int presents = 0;
    int wakes = 0;
};

struct Folder : TempFolder {
    Folder() { Write("levels/level01.txt", scenario::PlainLevel()); }
};

TEST(Redraw, AnIdleHomeScreenPresentsNothingAfterItsFirstFrameUntilAnInput) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    Window window(game);
    window.Live(1.0);
    ASSERT_EQ(window.presents, 1) << "the first frame";
    const double start = window.RealTime();
    const long stepsBefore = window.pacer.StepsRun() + window.pacer.StepsSkipped();
    const int wakesBefore = window.wakes;

    window.Live(30.0);
    EXPECT_EQ(window.presents, 1) << "nothing after the first frame";
    EXPECT_EQ(window.wakes - wakesBefore, 1) << "one sleep through the 30 s";
    EXPECT_TRUE(std::isinf(window.pacer.SecondsToSleep())) << "asleep until input";
    // The clocks went on through the sleep: every step is accounted for, all skipped.
    EXPECT_NEAR(window.RealTime() - start, 30.0, 1.0 / 60.0);
    EXPECT_EQ(window.pacer.StepsRun() + window.pacer.StepsSkipped() - stepsBefore, 1800);

    window.Input([&] { game.Key(engine::Key::Down); });  // the first button is highlighted
    window.Live(10.0);
    EXPECT_EQ(window.presents, 2);
    EXPECT_TRUE(std::isinf(window.pacer.SecondsToSleep()));
}

TEST(Redraw, AFallingPiecePresentsOncePerRowItMoves) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    Window window(game);
    window.Live(1.0);
    window.Input([&] { game.Call("UIHome.ChangeMode", "2"); });
    window.Live(1.2);  // the first piece has come in
    const int top = game.Dump()["pivot"][1].get<int>();
    const int presentsBefore = window.presents;
    const int wakesBefore = window.wakes;

    std::vector<int> rows;
    window.Live(4.0, [&] { rows.push_back(game.Dump()["pivot"][1].get<int>()); });
    // A row every half second, each shown once, one row lower than the last.
    EXPECT_EQ(window.presents - presentsBefore, 8);
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], top - 1 - static_cast<int>(i)) << "present " << i;
    // Between rows the window sleeps: two wakes a row (the move, then the step after it in
    // which nothing more happens), not sixty a second.
    EXPECT_LE(window.wakes - wakesBefore, 8 * 2 + 1);
}

// The lost countdown wakes the window for its waits, but presents once per number shown.
TEST(Redraw, TheLostCountdownPresentsOncePerNumberItShows) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::LostSoonLevel());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    Window window(game);
    window.Live(1.0);
    window.Input([&] {
        game.Call("UIHome.ChangeMode", "0");
        game.Call("LevelChange.ChangeLevel", "1");
    });
    // Until the level is lost: the countdown shows 5.
    for (int wait = 0; wait < 60 && !scenario::Menu(game.Dump(), "lost"); ++wait)
        window.Live(0.05);
    ASSERT_TRUE(scenario::Menu(game.Dump(), "lost"));
    std::vector<std::string> shown;
    window.Live(6.0, [&] {
        const json dump = game.Dump();
        shown.push_back(scenario::Menu(dump, "lost") ? dump["texts"]["count"].get<std::string>()
                                                     : "over");
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0", "over"}));
}

// A paused game shows its menu once and sleeps until input.
TEST(Redraw, APausedGamePresentsItsMenuOnceAndSleeps) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    Window window(game);
    window.Input([&] { game.Call("UIHome.ChangeMode", "2"); });
    window.Live(2.0);
    window.Input([&] { game.Call("ControlGame.Pause"); });
    window.Live(1.0);
    ASSERT_TRUE(scenario::Menu(game.Dump(), "pause"));
    const int presents = window.presents;
    window.Live(30.0);
    EXPECT_EQ(window.presents, presents);
    EXPECT_TRUE(std::isinf(window.pacer.SecondsToSleep()));
}

Replay ReplayOf(ScenarioApp& game) {
    Replay replay;
    game.app.scene->ForEach<GameRecorder>(
        [&replay](GameRecorder& recorder) { replay = recorder.Current(); });
    return replay;
}

// The steps a window skips between a piece's rows are game steps of the replay it records and
// time played: a game played through the window records what the same inputs at the same
// steps record.
TEST(Redraw, AGamePlayedThroughTheWindowRecordsTheSameReplay) {
    // One game at a time: the game's components are the scene's single instances.
    std::vector<long> inputSteps;
    long allSteps = 0;
    Replay seen;
    json seenEnd;
    double seenPlayed = 0.0;
    {
        Folder folder;
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        Window window(game);
        const auto at = [&] { return window.pacer.StepsRun() + window.pacer.StepsSkipped(); };
        window.Live(1.0);
        inputSteps.push_back(at());
        window.Input([&] { game.Call("UIHome.ChangeMode", "2"); });
        window.Live(2.3);
        inputSteps.push_back(at());
        window.Input([&] { game.Key(engine::Key::Left); });
        window.Live(1.7);
        inputSteps.push_back(at());
        window.Input([&] { game.Key(engine::Key::Up); });
        window.Live(3.1);
        ASSERT_GT(window.pacer.StepsSkipped(), 300) << "the window slept between the rows";
        allSteps = at();
        seen = ReplayOf(game);
        seenEnd = game.Dump();
        seenPlayed = game.Get<ControlGame>().Tally().seconds;
    }
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::function<void()> inputs[] = {[&] { game.Call("UIHome.ChangeMode", "2"); },
                                            [&] { game.Key(engine::Key::Left); },
                                            [&] { game.Key(engine::Key::Up); }};
    long done = 0;
    for (size_t i = 0; i < inputSteps.size(); ++i) {
        game.Frames(static_cast<int>(inputSteps[i] - done));
        done = inputSteps[i];
        inputs[i]();
    }
    game.Frames(static_cast<int>(allSteps - done));

    EXPECT_EQ(seen.commands.size(), 3u) << "left pressed and let go, a turn";
    EXPECT_GT(seen.steps, 6 * 60 - 10);
    const Replay stepped = ReplayOf(game);
    EXPECT_TRUE(seen == stepped) << "game steps " << seen.steps << " and " << stepped.steps;
    EXPECT_EQ(seenEnd["board"], game.Dump()["board"]);
    EXPECT_EQ(seenPlayed, game.Get<ControlGame>().Tally().seconds) << "the time played";
}

}  // namespace
