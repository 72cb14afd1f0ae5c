#include <gtest/gtest.h>

#include <string>

#include "replay/replay_text.hpp"

namespace {

Replay Sample() {
    Replay r;
    r.mode = GameMode::Level;
    r.level = 12;
    r.levelHash = 0x0123456789abcdefULL;
    r.random = 0xfedcba9876543210ULL;
    r.timings = {0.45f, 0.05f, 0.12f, 0.7f};
    r.player = {0.2f, 0.05f, HoldRule::FallingPiece, true};
    r.currentType = 5;
    r.countTime = 0.0f;
    // Texts as a damaged store may hold them: quotes, backslashes, a line break.
    r.saved = {{"Matrix", std::string("{\"Items\":[\"a\\\\b\"]}\nsecond line")},
               {"Score", 1234},
               {"HoldPiece", -1}};
    r.commands = {{0, {Command::MoveLeft}, false, 0x0001},
                  {0, {Command::StopHorizontal}, false, 0xabcd},
                  {17, {Command::SoftDrop, Press::Up}, true, 0xffff},
                  {40, {Command::RotateBack}, false, 0x0f0f},
                  {41, {Command::HardDrop}, false, 0x00ff},
                  {60, {Command::SetHoldRule, Press::Down, 1.0f}, false, 0x0a0a},
                  {61, {Command::SetRepeatDelay, Press::Down, 0.13f}, true, 0x0b0b},
                  {62, {Command::SetResumeCountdown, Press::Down, 0.0f}, false, 0x0c0c},
                  {90, {Command::Revive}, false, 0x1000}};
    r.steps = 4521;
    r.score = 3400;
    r.hash = 0x00000000000000ffULL;
    r.ending = ReplayEnding::Over;
    return r;
}

TEST(ReplayText, TheTextFormReadsBackAsTheSameReplay) {
    const Replay sample = Sample();
    const std::string text = ReplayToText(sample);
    EXPECT_EQ(text.rfind("boxfall-replay 1\n", 0), 0u) << text;
    const ReplayParse parsed = ParseReplay(text);
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.replay == sample) << text << "\n" << ReplayToText(parsed.replay);
    EXPECT_NE(text.find("17* slow ffff\n"), std::string::npos) << "an in-step command";
    EXPECT_NE(text.find("61* setting repeatDelay 0.13 0b0b\n"), std::string::npos) << text;
    // Carriage returns, as an editor on another system may leave them, change nothing.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(ParseReplay(crlf).replay == sample);
}

TEST(ReplayText, AnotherVersionOfTheFormIsRefusedWithAClearError) {
    std::string text = ReplayToText(Sample());
    // Only the header changes. The rest is still a valid version 1 text, so the version alone must
    // cause the refusal.
    text.replace(0, std::string("boxfall-replay 1").size(), "boxfall-replay 2");
    const ReplayParse parsed = ParseReplay(text);
    EXPECT_EQ(parsed.error,
              "line 1: version 2 of the replay text form; this program reads version 1 only");
}

TEST(ReplayText, AMalformedReplayIsAnErrorNamingItsLine) {
    const std::string good = ReplayToText(Sample());
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: not a replay: its first line must be 'boxfall-replay 1'"},
        {"level 3\n", "line 1: not a replay: its first line must be 'boxfall-replay 1'"},
        {"boxfall-replay 1\nmode Arcade\n", "line 2: mode needs Level, HardMode or Classic"},
        {"boxfall-replay 1\nrandom 12\n", "line 2: random needs 16 hex digits"},
        {"boxfall-replay 1\nsetting timeToHorizontal 0\n",
         "line 2: setting timeToHorizontal needs seconds above 0"},
        {"boxfall-replay 1\nsetting timeToMoveDownLow nan\n",
         "line 2: setting timeToMoveDownLow needs seconds above 0"},
        // Out of range: a game that never moves, or a repeat slower than any setting gives.
        {"boxfall-replay 1\nsetting timeToMoveDownLow 3e38\n",
         "line 2: setting timeToMoveDownLow needs seconds above 0 to 10"},
        {"boxfall-replay 1\nsetting timeToDestroyRow 10.5\n",
         "line 2: setting timeToDestroyRow needs seconds from 0 to 10"},
        {"boxfall-replay 1\nsetting repeatDelay -0.1\n",
         "line 2: setting repeatDelay needs seconds from 0 to 1"},
        {"boxfall-replay 1\nsetting repeatPeriod inf\n",
         "line 2: setting repeatPeriod needs seconds from 0 to 1"},
        {"boxfall-replay 1\nsetting hold both\n", "line 2: setting hold needs next or falling"},
        {"boxfall-replay 1\ncarry currentType 16\n",
         "line 2: carry currentType needs a shape from -1 to 15"},
        {"boxfall-replay 1\n12 jump 0000\n", "line 2: unknown command 'jump'"},
        {"boxfall-replay 1\n12 turn 00\n", "line 2: a command ends with its check"},
        {"boxfall-replay 1\n12 setting hold both 0000\n",
         "line 2: setting hold needs next or falling"},
        {"boxfall-replay 1\n12 setting repeatDelay -1 0000\n",
         "line 2: setting repeatDelay needs seconds from 0 to 1"},
        {"boxfall-replay 1\n12 setting timeToHorizontal 1 0000\n",
         "line 2: unknown setting 'timeToHorizontal'"},
        {"boxfall-replay 1\n12 turn 0000\n11 turn 0000\n",
         "line 3: step 11 comes before the step of the line above"},
        {"boxfall-replay 1\n12 turn 0000\n", "the replay has no end line"},
        {"boxfall-replay 1\n12 turn 0000\nend over steps 5 score 0 hash 0000000000000000\n",
         "line 3: the end comes before the last command's step"},
        {good + "1 turn 0000\n", "nothing may follow the end line"},
        // Steps no game reaches: past six hours of play, or long after the last command.
        {"boxfall-replay 1\n1296001 turn 0000\n",
         "line 2: step 1296001 is past the longest replay (1296000 steps, six hours of play)"},
        {"boxfall-replay 1\nend left steps 9223372036854775807 score 0 hash 0000000000000000\n",
         "line 2: step 9223372036854775807 is past the longest replay"},
        {"boxfall-replay 1\n1200000 turn 0000\nend left steps 1296001 score 0 hash "
         "0000000000000000\n",
         "line 3: step 1296001 is past the longest replay"},
        {"boxfall-replay 1\n40 turn 0000\nend over steps 216041 score 0 hash 0000000000000000\n",
         "line 3: the end at step 216041 comes more than 216000 steps (an hour of play) after the "
         "last command"},
        {"boxfall-replay 1\nend over steps -1 score 0 hash 0000000000000000\n",
         "line 2: the end needs a step count of 0 or more"},
    };
    for (const auto& c : cases) {
        const ReplayParse parsed = ParseReplay(c.text);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos)
            << c.text << "\ngave: " << parsed.error;
    }
}

// Found by fuzzing (tests/fuzz/findings/replay_text): a levelhash line in a replay of an
// endless mode was read but never written back, so the written text read as another replay.
TEST(ReplayText, ALevelHashBindsOnlyALevelGame) {
    const std::string text =
        "boxfall-replay 1\nlevelhash 0000073709551615\nmode Classic\n"
        "end won steps 0 score 0 hash 0000000000000000\n";
    const ReplayParse parsed = ParseReplay(text);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.replay.levelHash, 0u);
    EXPECT_TRUE(ParseReplay(ReplayToText(parsed.replay)).replay == parsed.replay);
    Replay level = parsed.replay;
    level.mode = GameMode::Level;
    level.levelHash = 0x73709551615;
    EXPECT_EQ(ParseReplay(ReplayToText(level)).replay.levelHash, 0x73709551615u);
}

// The bounds themselves are replays: the longest settings and steps read.
TEST(ReplayText, TheLongestSettingsAndStepsAreRead) {
    const ReplayParse parsed = ParseReplay(
        "boxfall-replay 1\nsetting timeToMoveDownLow 10\nsetting timeToDestroyRow 0\n"
        "setting repeatPeriod 1\n1080000 turn 0000\n"
        "end left steps 1296000 score 0 hash 0000000000000000\n");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.replay.timings.timeToMoveDownLow, 10.0f);
    EXPECT_EQ(parsed.replay.steps, 1296000);
}

}  // namespace
