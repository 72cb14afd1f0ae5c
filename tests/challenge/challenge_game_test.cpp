#include <gtest/gtest.h>

#include "bot/bot_game.hpp"
#include "bot/bot_player.hpp"
#include "challenge/challenge_link.hpp"
#include "challenge/challenge_screen.hpp"
#include "challenge/link_fixture.hpp"
#include "challenge/proof.hpp"
#include "replay/replay_archive.hpp"
#include "scenarios/scenario_app.hpp"
#include "screens/level_change.hpp"
#include "support/run_program.hpp"

namespace {

using scenario::json;

std::string ShippedLink(const std::string& number) {
    return challenge::ChallengeLink("http://127.0.0.1:8080/", links_test::ShippedChallenge(number));
}

// The player's own game on the shipped levels and settings, in a store file of its own.
struct PlayerGame {
    scenario::TempFolder folder;
    scenario::ScenarioApp app{folder.Store(), links_test::SourcePath("data/levels"),
                              scenario::AppSetup{.seed = 3}};

    json Challenge() { return app.Script("dump challenge\n").back(); }
    ChallengeScreen& Screen() { return app.Get<ChallengeScreen>(); }
};

}  // namespace

TEST(ChallengeGame, WatchingTheSendersGameReachesItsEndAndPutsThePlayersSettingsBack) {
    PlayerGame player;
    ASSERT_TRUE(player.app.Built()) << player.app.error;
    player.app.Call("Settings.Hold", "falling");
    ASSERT_EQ(player.Screen().OpenLink(ShippedLink("05")), "");
    const json card = player.Challenge();
    EXPECT_EQ(card["card"]["missions"][0], "Score 500 points");
    EXPECT_EQ(card["card"]["records"][0], "COMPUTER: won in 17 pieces");
    const Replay sent = *links_test::ShippedChallenge("05").replay;
    EXPECT_EQ(card["card"]["records"][1], "SENDER: won with " + std::to_string(sent.score) +
                                              " points in 0:0" + std::to_string(sent.steps / 60));
    EXPECT_TRUE(card["card"]["watch"]);
    player.app.Call("Challenge.Watch");
    EXPECT_TRUE(player.Screen().Watching());
    // The player's keys reach no watched game; the script driver's display skips the steps at
    // rest, as a window does, and the watched game still runs every step it needs.
    player.app.Script("press left\nseconds 1\nrelease left\npress space\nseconds 9\n");
    EXPECT_EQ(player.Screen().WatchMatched(), std::optional<bool>(true));
    EXPECT_FALSE(player.Screen().Watching());
    EXPECT_TRUE(player.Screen().IsOpen()) << "the card comes back after the watched game";
    EXPECT_EQ(player.app.Get<ControlGame>().playSettings.hold, HoldRule::FallingPiece);
    EXPECT_FALSE(player.app.Get<ControlGame>().outside.has_value());
}

TEST(ChallengeGame, APauseStopsTheWatchedGame) {
    PlayerGame player;
    ASSERT_EQ(player.Screen().OpenLink(ShippedLink("40")), "");
    player.app.Call("Challenge.Watch");
    player.app.Frames(120);
    player.app.Key(engine::Key::Escape);
    player.app.Frames(2);
    EXPECT_FALSE(player.Screen().Watching());
    EXPECT_TRUE(player.Screen().IsOpen());
    EXPECT_FALSE(player.app.Get<ControlGame>().InGame());
}

TEST(ChallengeGame, AWonChallengeUnlocksNothingKeepsNoReplayAndGoesHome) {
    PlayerGame player;
    const challenge::Challenge sent = links_test::ShippedChallenge("40");
    ASSERT_EQ(player.Screen().OpenLink(challenge::ChallengeLink("x/", sent)), "");
    const int32_t unlocked = UnlockedLevelCount(player.app.Scene());
    const size_t kept = ReadArchive(player.app.Scene().Store()).size();
    player.app.Call("Challenge.Play");
    // The game draws the pieces the link's start gives: its first piece is the sender's.
    bot::BotPlayer bot;
    for (int step = 0; step < 20000 && !GameWon(player.app.Scene()); ++step) {
        bot.Act(player.app.Scene());
        player.app.Frames(1);
    }
    ASSERT_TRUE(GameWon(player.app.Scene()));
    player.app.Frames(5);
    EXPECT_EQ(UnlockedLevelCount(player.app.Scene()), unlocked);
    player.app.Call("ControlGame.NextLevel");  // no next level after a challenge: home
    player.app.Frames(2);
    const json dump = player.app.Script("dump\n").back();
    EXPECT_TRUE(dump["menus"]["home"]);
    EXPECT_FALSE(dump["menus"]["levelSelect"]);
    EXPECT_EQ(ReadArchive(player.app.Scene().Store()).size(), kept);
}

TEST(ChallengeGame, ADamagedLinkOpensNothingAndSaysWhyOnTheHomePanel) {
    PlayerGame player;
    std::string link = ShippedLink("05");
    link[40] = link[40] == 'A' ? 'B' : 'A';
    const std::string why = player.Screen().OpenLink(link);
    EXPECT_NE(why.find("damaged"), std::string::npos);
    const json state = player.Challenge();
    EXPECT_FALSE(state["open"]);
    EXPECT_EQ(state["notice"], why);
}

TEST(ChallengeCommandLine, ALinkIsMadeOnlyForALevelTheComputerWins) {
    scenario::TempFolder folder;
    const std::string binary = BOXFALL_BINARY;
    const auto run = [&](std::vector<std::string> args, const std::string& input = "") {
        return testing_support::RunProgram(binary, std::move(args), folder.path, input);
    };
    const auto made =
        run({"--challenge-link", links_test::SourcePath("data/levels/level05.txt"), "--seed", "4"});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out.rfind("http://127.0.0.1:8080/#c=", 0), 0U);
    const std::string link = made.out.substr(0, made.out.find('\n'));
    const auto opened = run(
        {"--headless", "--script", "-", "--store", folder.Store().string(), "--challenge", link},
        "dump challenge\n");
    ASSERT_EQ(opened.code, 0) << opened.err;
    const json card = json::parse(opened.out);
    EXPECT_TRUE(card["open"]);
    EXPECT_EQ(card["seed"], 4);
    EXPECT_GT(card["computerPieces"], 0);

    folder.Write("top.txt", scenario::LevelText("2_1", "0_0", [] {
                     auto rows = scenario::EmptyRows();
                     rows[0] = "3..........";
                     return rows;
                 }()));
    const auto unplayable = run({"--challenge-link", (folder.path / "top.txt").string()});
    EXPECT_EQ(unplayable.code, 1);
    EXPECT_NE(unplayable.err.find("top row"), std::string::npos) << unplayable.err;
    EXPECT_EQ(unplayable.out, "");
    // Level 22 is not won from seed 1 within the limit (see docs/levels.md): no link.
    const auto unproven =
        run({"--challenge-link", links_test::SourcePath("data/levels/level22.txt"), "--seed", "1",
             "--max-pieces", "40"});
    EXPECT_EQ(unproven.code, 1);
    EXPECT_NE(unproven.err.find("did not win it"), std::string::npos) << unproven.err;
    EXPECT_EQ(unproven.out, "");
    const auto damaged = run({"--headless", "--script", "-", "--store", folder.Store().string(),
                              "--challenge", link.substr(0, link.size() - 3)},
                             "dump challenge\n");
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find("This challenge link is damaged"), std::string::npos);
    EXPECT_EQ(damaged.out, "");
}
