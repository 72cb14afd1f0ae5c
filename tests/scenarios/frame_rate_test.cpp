// The game advances in fixed steps whatever the display's rate: the same inputs at the same
// steps give the same game at 60, 120 or 144 frames a second.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/headless_runner.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

struct Display {
    const char* name;
    double period;
};

// 0.006944 s is the 144 Hz frame as a script gives it, not 1/144 s exactly.
constexpr Display kDisplays[] = {
    {"60 Hz", 1.0 / 60.0}, {"120 Hz", 1.0 / 120.0}, {"144 Hz", 0.006944}};

// A Classic game resumed with a vertical I completing row 0: the first tick (0.5 s) locks it
// and the row clear pauses the fall for 0.77 s.
struct ClearFolder : TempFolder {
    ClearFolder() {
        Write("levels/level01.txt", scenario::PlainLevel());
        WriteSavedGame(Store(), scenario::ClearingI());
    }
};

TEST(FrameRate, ReleasingDownDuringARowClearEndsTheFastFallOnEveryDisplay) {
    for (const Display& display : kDisplays) {
        // Down pressed and released a frame apart, from several frames into the clear, so
        // that the two commands meet the clear's end in every phase of the display's frames.
        for (int offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE(std::string(display.name) + ", " + std::to_string(offset) +
                         " frames into the clear");
            ClearFolder folder;
            ScenarioApp game(folder);
            ASSERT_TRUE(game.Built()) << game.error;
            const std::vector<json> dumps = game.Script(
                "call UIHome.ChangeMode 2\n"
                "seconds 0.55\n"  // the I has locked; the clear is under way
                "dump\n"
                "frames " +
                    std::to_string(offset) +
                    "\n"
                    "press down\n"
                    "frames 1\n"
                    "release down\n"
                    "seconds 1.0\n"  // the clear has ended 0.27 s ago and the Nail entered
                    "dump\n",
                display.period);
            ASSERT_EQ(dumps.size(), 2u);
            ASSERT_EQ(dumps[0]["board"][18], "99999999993") << "the clear has not ended yet";
            const json& after = dumps[1];
            EXPECT_EQ(after["board"][15], "...........") << "row 0 is cleared, the I dropped";
            EXPECT_EQ(after["currentType"], 6) << "the Nail is falling";
            // At the normal period of 0.5 s the Nail has not moved yet; a fast fall left on
            // would have taken it five rows down.
            EXPECT_EQ(after["pivot"], json({4, 17}));
            EXPECT_EQ(after["score"], 108);
        }
    }
}

// Inputs given at numbered steps, as a replay or a player on any display gives them.
struct TimedInput {
    uint64_t step;
    std::string operation;
    std::string argument;
};

std::vector<TimedInput> Inputs() {
    std::vector<TimedInput> inputs;
    const std::pair<const char*, const char*> moves[] = {
        {"ControlGame.MoveHorizontal", "true"},
        {"ControlGame.StopHorizontal", ""},
        {"ControlGame.Rotate", ""},
        {"ControlGame.MoveHorizontal", "false"},
        {"ControlGame.StopHorizontal", ""},
        {"ControlGame.IncreaseSpeed", ""},
        {"ControlGame.Hold", ""},
        {"ControlGame.DecreaseSpeed", ""},
    };
    uint64_t step = 40;
    for (int i = 0; i < 160; ++i) {
        const auto& [operation, argument] = moves[i % 8];
        // A restart now and then keeps a lost game from ending the play.
        if (i % 40 == 39) {
            inputs.push_back({step, "ControlGame.Restart", ""});
        } else {
            inputs.push_back({step, operation, argument});
        }
        step += 5 + static_cast<uint64_t>((i * 7) % 23);
    }
    return inputs;
}

// The game's state before each restart and at the end.
std::vector<json> PlayOn(double period) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp game(folder, 99);
    EXPECT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "1");
    engine::HeadlessRunner runner(*game.app.scene, period);
    const std::vector<TimedInput> inputs = Inputs();
    const engine::Clock& clock = game.app.scene->GetClock();
    const uint64_t start = clock.FrameCount();
    const uint64_t end = inputs.back().step + 60;
    std::vector<json> states;
    size_t next = 0;
    while (clock.FrameCount() - start < end) {
        // Input arrives between frames; at 60 Hz or faster every step begins a frame.
        while (next < inputs.size() && clock.FrameCount() - start == inputs[next].step) {
            if (inputs[next].operation == "ControlGame.Restart") states.push_back(game.Dump());
            game.Call(inputs[next].operation, inputs[next].argument);
            ++next;
        }
        runner.Frame();
    }
    states.push_back(game.Dump());
    return states;
}

TEST(FrameRate, TheSameInputsAtTheSameStepsGiveTheSameGameOnEveryDisplay) {
    const std::vector<json> reference = PlayOn(kDisplays[0].period);
    int score = 0;
    for (const json& state : reference)
        score += state["score"].get<int>();
    ASSERT_GT(score, 0) << "the inputs play real games";
    for (const Display& display : kDisplays)
        EXPECT_EQ(PlayOn(display.period), reference) << display.name;
}

}  // namespace
