// The player's settings through the script driver: each option's default and its effect,
// remembered across launches, and the bindings with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/sound.hpp"
#include "engine/scene/game_object.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/pool_holders.hpp"
#include "screens/sound_objects.hpp"

namespace {

using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

// Each test makes its own Folder and builds the game on it, so stored settings can't leak from one
// test to the next. The level file is written in the constructor, so it is there before any
// ScenarioApp starts. Declare the folder before the game: locals are destroyed in reverse order,
// so the folder then outlives the game that uses it.
struct Folder : TempFolder {
    Folder() { Write("levels/level01.txt", scenario::PlainLevel()); }
};

// A Classic game with its first piece just in: the second tick is at 1 s.
constexpr const char* kInPlay = "call UIHome.ChangeMode 2\nseconds 1.05\n";

// Runs a one-line script on the live game and takes its last dump. The script must yield a dump,
// since back() on an empty vector is undefined.
json Settings(ScenarioApp& game) {
    return game.Script("dump settings\n").back();
}

TEST(PlayerSettings, EveryOptionStartsAtItsDefault) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const json settings = Settings(game);
    const json values = {{"Ghost", true},       {"Hold", "next"},     {"RepeatDelay", 120},
                         {"RepeatPeriod", 120}, {"Gestures", false},  {"ResumeCountdown", false},
                         {"Music", true},       {"MusicVolume", 100}, {"Sound", true},
                         {"EffectsVolume", 100}};
    EXPECT_EQ(settings["values"], values);
    // The options read 120 for both repeat times, yet play is given 0.0 for them: at the defaults
    // the game keeps its own period, which HeldLeft measures with an empty settings string.
    const json play = {
        {"repeatDelay", 0.0}, {"repeatPeriod", 0.0}, {"hold", "next"}, {"resumeCountdown", false}};
    EXPECT_EQ(settings["play"], play) << "the game's own rules";
    // A binding is a list of three slots in order, with "-" holding the place of an empty one, so
    // the position of a key matters in these comparisons.
    EXPECT_EQ(settings["keys"]["rotate"], json({"up", "x", "-"}));
    EXPECT_EQ(settings["keys"]["hardDrop"], json({"space", "-", "-"}));
    EXPECT_EQ(settings["keys"]["rotateBack"], json({"z", "-", "-"}));
    EXPECT_EQ(settings["pad"]["hold"], json({"pad-b", "pad-lb", "pad-rb"}));
}

TEST(PlayerSettings, SettingsAreKeptAcrossLaunchesUnderTheirOwnKeys) {
    Folder folder;
    {
        // The inner block destroys the first game before the second is built on the same folder,
        // so the second launch has to start from what the first one stored.
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        // TurnOnOff is given no on or off: it flips the switch, and music starts on, so one call
        // leaves it off. BindKey counts slots from 1, so slot 2 turns "space - -" into "space h
        // -".
        game.Script(
            "call Settings.Ghost off\ncall Settings.Hold falling\ncall Settings.RepeatDelay 200\n"
            "call Settings.EffectsVolume 40\ncall Settings.BindKey hardDrop 2 h\n"
            "call ControlAudio.TurnOnOff music\n");
    }
    ScenarioApp again(folder);
    ASSERT_TRUE(again.Built()) << again.error;
    const json settings = Settings(again);
    EXPECT_EQ(settings["values"]["Ghost"], false);
    EXPECT_EQ(settings["values"]["Hold"], "falling");
    EXPECT_EQ(settings["values"]["RepeatDelay"], 200);
    EXPECT_EQ(settings["values"]["EffectsVolume"], 40);
    EXPECT_EQ(settings["values"]["Music"], false) << "the music switch is remembered";
    EXPECT_EQ(settings["keys"]["hardDrop"], json({"space", "h", "-"}));
    // Music is inactive here and must still be found: the result of Find is dereferenced without a
    // null check.
    const engine::GameObject& music = *again.app.scene->Find("Music");
    EXPECT_FALSE(music.ActiveSelf()) << "the music starts off";
    EXPECT_FALSE(again.app.scene->Find("MusicButton")->GetComponent<ControlAudio>()->IsOn());
    // The sound switch was not touched, so it shows that flipping the music leaves the other
    // button alone.
    EXPECT_TRUE(again.app.scene->Find("SoundButton")->GetComponent<ControlAudio>()->IsOn());

    const engine::KeyValueStore& store = again.app.scene->Store();
    EXPECT_EQ(store.GetInt("Settings.RepeatDelay"), 200);
    EXPECT_EQ(store.GetString("Settings.Keys.hardDrop"), "space h -");
    EXPECT_TRUE(store.HasKey("TestClassic111111")) << "the game's own keys as ever";
}

TEST(PlayerSettings, TheLandingShadowFollowsItsSwitch) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The ghost and the piece are dumped with no frame between them, so both describe the same
    // moment. After the switch goes off one frame runs before the shadow is looked at again.
    const std::vector<json> dumps = game.Script(std::string(kInPlay) +
                                                "dump ghost\ndump\ncall Settings.Ghost off\n"
                                                "frames 1\ndump ghost\n");
    ASSERT_EQ(dumps.size(), 3u);
    const json& current = dumps[1]["current"];
    // This has to be an ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(dumps[0]["ghost"].size(), current.size());
    // Cells are compared pairwise by column, index 0. The rows are left out because the shadow
    // lies lower than the piece.
    for (size_t i = 0; i < current.size(); ++i) {
        EXPECT_EQ(dumps[0]["ghost"][i][0], current[i][0]) << "straight below the piece";
    }
    EXPECT_TRUE(dumps[2]["ghost"].empty());
}

// Columns moved left by holding the left key for `frames`.
int HeldLeft(const std::string& settings, int frames) {
    Folder folder;
    ScenarioApp game(folder);
    // The settings go in ahead of kInPlay, so they are in force before the game starts. The key is
    // never released, so it stays held for all the frames asked for.
    const std::vector<json> dumps = game.Script(settings + kInPlay + "dump\npress left\nframes " +
                                                std::to_string(frames) + "\ndump\n");
    // Columns grow to the right, so the start minus the end is positive for a move to the left.
    return dumps[0]["pivot"][0].get<int>() - dumps[1]["pivot"][0].get<int>();
}

// The frame counts end between two moves, so a small timing shift does not change the result. At
// 60 frames a second, 17 frames are about 0.283 s, between the moves at 0.24 and 0.36 s; 23 frames
// are about 0.383 s, between those at 0.35 and 0.40 s.
TEST(PlayerSettings, TheRepeatTimesChangeHowAHeldKeyRepeats) {
    // The game's own period is 0.12 s (settings.json): moves at 0, 0.12 and 0.24 s.
    EXPECT_EQ(HeldLeft("", 17), 3);
    // 300 ms, then every 50 ms: moves at 0, 0.3 and 0.35 s within 23 frames.
    EXPECT_EQ(HeldLeft("call Settings.RepeatDelay 300\ncall Settings.RepeatPeriod 50\n", 23), 3);
    // 0.283 s is short of the 0.3 s delay, so just the move made on the press itself counts.
    EXPECT_EQ(HeldLeft("call Settings.RepeatDelay 300\n", 17), 1) << "no repeat yet";
}

TEST(PlayerSettings, TheFallingPieceHoldTakesThePieceInPlay) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps =
        game.Script(std::string("call Settings.Hold falling\n") + kInPlay +
                    "dump\npress c\nrelease c\ndump\npress c\nrelease c\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[1]["holdType"], dumps[0]["currentType"]) << "the falling piece is held";
    EXPECT_EQ(dumps[1]["currentType"], dumps[0]["nextType"]) << "the next one enters";
    // The key is released between the presses, so the second is a fresh press and not a held one.
    // It must leave both the held piece and the falling one as they were.
    EXPECT_EQ(dumps[2]["holdType"], dumps[1]["holdType"]) << "once per piece";
    EXPECT_EQ(dumps[2]["current"], dumps[1]["current"]);
}

TEST(PlayerSettings, TheResumeCountdownHoldsPlayForThreeSeconds) {
    for (const bool countdown : {false, true}) {
        Folder folder;
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        // The dumps after Continue fall at one frame, about 2.92 s and about 3.12 s, on either
        // side of the 3 s mark. The count has to advance while timeScale is 0, so it can't depend
        // on scaled time.
        const std::vector<json> dumps = game.Script(
            std::string("call Settings.ResumeCountdown ") + (countdown ? "on" : "off") + "\n" +
            kInPlay + "press escape\nframes 2\ncall ControlGame.Continue\nframes 1\ndump\n" +
            "dump screens\nseconds 2.9\ndump\nseconds 0.2\ndump\n");
        ASSERT_EQ(dumps.size(), 4u);
        EXPECT_FALSE(scenario::Menu(dumps[0], "pause"));
        // Without the countdown the later dumps show ordinary play, so just the first one is
        // checked.
        if (!countdown) {
            EXPECT_EQ(dumps[0]["timeScale"], 1.0) << "Continue acts at once";
            continue;
        }
        EXPECT_EQ(dumps[0]["timeScale"], 0.0) << "3, 2, 1 first";
        EXPECT_EQ(dumps[1]["texts"]["resumeCount"], "3");
        EXPECT_EQ(dumps[2]["timeScale"], 0.0);
        EXPECT_EQ(dumps[3]["timeScale"], 1.0) << "then play goes on";
    }
}

TEST(PlayerSettings, APauseKeyDuringTheCountdownPausesAgain) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The first Escape pauses and the second starts the countdown. P comes 30 frames, or half a
    // second, into it. The last 4 s are longer than the whole count, so a countdown still running
    // would have resumed play by the final dump.
    const std::vector<json> dumps = game.Script(
        std::string("call Settings.ResumeCountdown on\n") + kInPlay +
        "press escape\nframes 2\nrelease escape\npress escape\nrelease escape\nframes 30\n"
        "press p\nframes 2\ndump\nseconds 4\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(scenario::Menu(dumps[0], "pause"));
    EXPECT_EQ(dumps[1]["timeScale"], 0.0) << "the stopped countdown does not resume play";
    EXPECT_TRUE(scenario::Menu(dumps[1], "pause"));
}

TEST(PlayerSettings, GesturesActOnlyWhenSwitchedOn) {
    for (const bool on : {false, true}) {
        Folder folder;
        ScenarioApp game(folder, 6);  // the first piece is a Z, which turns
        ASSERT_TRUE(game.Built()) << game.error;
        // A drag of two and a bit cells to the left, then a tap, on the board.
        const std::vector<json> dumps = game.Script(
            std::string("call Settings.Gestures ") + (on ? "on" : "off") + "\n" + kInPlay +
            "dump\ntouch down 300 600\ntouch move 260 602\ntouch move 190 604\n"
            "touch up 185 604\ndump\ntouch down 300 600\ntouch up 301 600\ndump\n");
        ASSERT_EQ(dumps.size(), 3u);
        // A turned Square covers the same cells, so the comparison of cells below could not tell a
        // tap from nothing.
        ASSERT_NE(dumps[0]["currentType"], 5) << "a Square would not show the tap";
        const int moved = dumps[0]["pivot"][0].get<int>() - dumps[1]["pivot"][0].get<int>();
        EXPECT_EQ(moved, on ? 2 : 0) << (on ? "on" : "off");
        // When gestures are off the cells must be equal, which also needs the piece not to fall a
        // row between these two dumps.
        EXPECT_EQ(dumps[2]["current"] != dumps[1]["current"], on) << "a tap turns";
    }
}

// Rows count up from the bottom, so a falling piece lowers this value and an earlier row minus a
// later one is the distance fallen.
int Row(const json& dump) {
    return dump["pivot"][1].get<int>();
}

int Column(const json& dump) {
    return dump["pivot"][0].get<int>();
}

// A drag is a press and release of a direction like any other: what a key or a button still
// holds goes on.
TEST(PlayerSettings, ADragOnTheBoardLeavesAHeldDirectionRepeating) {
    const struct {
        const char* name;
        const char* hold;
        const char* letGo;
    } cases[] = {
        {"the key", "press right\n", "release right\n"},
        {"the on-screen button", "touch down 218 1112 1\n", "touch up 218 1112 1\n"},
    };
    for (const auto& c : cases) {
        Folder folder;
        ScenarioApp game(folder, 6);
        ASSERT_TRUE(game.Built()) << game.error;
        const std::vector<json> dumps =
            game.Script(std::string("call Settings.Gestures on\n") + kInPlay + "dump\n" + c.hold +
                        "frames 2\ntouch down 300 600\ntouch move 352 602\ntouch up 352 602\ndump\n"
                        "frames 18\ndump\n" +
                        c.letGo + "frames 1\ndump\nframes 18\ndump\n");
        ASSERT_EQ(dumps.size(), 5u);
        EXPECT_EQ(Column(dumps[1]) - Column(dumps[0]), 2) << c.name << ": a press, a drag";
        EXPECT_GE(Column(dumps[2]) - Column(dumps[1]), 1) << c.name << ": still repeating";
        EXPECT_EQ(Column(dumps[4]), Column(dumps[3])) << c.name << ": let go, it stops";
    }
}

TEST(PlayerSettings, ADragDownEndingLeavesTheFastFallOfTheHeldKey) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps =
        game.Script(std::string("call Settings.Gestures on\n") + kInPlay +
                    "press down\ntouch down 300 300\ntouch move 300 340\ntouch up 300 340\ndump\n"
                    "frames 12\ndump\nrelease down\nframes 1\ndump\nframes 12\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_GE(Row(dumps[0]) - Row(dumps[1]), 3) << "the key still holds the fast fall";
    EXPECT_LE(Row(dumps[2]) - Row(dumps[3]), 1) << "let go: the normal fall";
}

TEST(PlayerSettings, ADragDownFallsFastUntilTheFingerLiftsAndAFlickDrops) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps = game.Script(
        std::string("call Settings.Gestures on\n") + kInPlay +
        "touch down 300 300\ntouch move 300 340\ndump\nframes 12\ndump\ntouch up 300 340\n"
        "frames 12\ndump\ndump ghost\n"
        "touch down 300 300\nframes 2\ntouch move 300 400\ntouch up 300 420\ndump\n");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_GE(Row(dumps[0]) - Row(dumps[1]), 3) << "fast: a row every 0.05 s while held";
    EXPECT_LE(Row(dumps[1]) - Row(dumps[2]), 1) << "lifted: the normal 0.5 s again";
    EXPECT_TRUE(scenario::SettledAt(dumps[4], dumps[3]["ghost"]))
        << "the flick locked it in its landing row";
}

TEST(PlayerSettings, VolumesScaleTheMusicAndTheEffects) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Script(std::string("call Settings.MusicVolume 50\ncall Settings.EffectsVolume 20\n") +
                kInPlay + "press up\nrelease up\n");
    const auto* music = game.app.scene->Find("Music")->GetComponent<engine::SoundPlayer>();
    EXPECT_FLOAT_EQ(music->volume, 0.3f) << "half of the music's own 0.6";
    int effects = 0;
    for (engine::GameObject* sound : PoolOf<SoundPool>(game.Scene())->Object().Children()) {
        if (!sound->ActiveSelf()) continue;
        EXPECT_FLOAT_EQ(sound->GetComponent<engine::SoundPlayer>()->volume, 0.2f);
        ++effects;
    }
    EXPECT_GT(effects, 0) << "the turn sounds";
}

TEST(PlayerSettings, ARemappedKeyPlaysAndAConflictIsRefusedAndSaid) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    const std::vector<json> dumps =
        game.Script(std::string("call Settings.BindKey hardDrop 2 h\n"
                                "call Settings.BindKey rotate 3 z\ndump settings\n"
                                "call Settings.BindPad hold 1 pad-y\ndump settings\n") +
                    kInPlay + "dump ghost\npress h\nrelease h\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["message"], "Z IS ALREADY TURN BACK");
    EXPECT_EQ(dumps[0]["keys"]["rotate"], json({"up", "x", "-"})) << "refused: nothing changed";
    EXPECT_EQ(dumps[1]["message"], "PAD Y IS ALREADY HARD DROP");
    EXPECT_EQ(dumps[1]["pad"]["hold"], json({"pad-b", "pad-lb", "pad-rb"}));
    EXPECT_TRUE(scenario::SettledAt(dumps[3], dumps[2]["ghost"])) << "the new key drops";

    const std::vector<json> reset = game.Script("call Settings.ResetControls\ndump settings\n");
    EXPECT_EQ(reset.back()["keys"]["hardDrop"], json({"space", "-", "-"}));
    EXPECT_EQ(reset.back()["message"], "CONTROLS RESET");
}

TEST(PlayerSettings, TheSettingsScreenTakesTheNextKeyForASlot) {
    Folder folder;
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    // The keyboard page's slots: the first of "TURN" at (335, 462), its third at (615, 462).
    const std::vector<json> dumps = game.Script(
        "call UISettings.Open\ncall UISettings.ShowPage keys\nclick 615 462\ndump settings\n"
        "press z\nrelease z\ndump settings\nclick 615 462\npress w\nrelease w\n"
        "click 615 462\npress escape\ndump settings\ndump screens\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_TRUE(dumps[0]["capturing"]);
    EXPECT_EQ(dumps[0]["message"], "PRESS A KEY FOR TURN  (ESC CANCELS)");
    EXPECT_EQ(dumps[1]["message"], "Z IS ALREADY TURN BACK");
    // A refused key ends the wait too, which is why the script clicks the slot again before it
    // presses W.
    EXPECT_FALSE(dumps[1]["capturing"]);
    // W was taken on the second click. The third click waits on that same slot, and Escape must
    // leave W there, neither clearing it nor binding itself.
    EXPECT_EQ(dumps[2]["keys"]["rotate"], json({"up", "x", "w"})) << "Escape cancelled the next";
    EXPECT_TRUE(dumps[3]["settings"]) << "Escape while waiting only cancels the wait";
}

}  // namespace
