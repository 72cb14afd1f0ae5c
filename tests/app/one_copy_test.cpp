// One copy of the game per save file: while one copy plays on a store, a second one started on
// the same file, headless or in a window, refuses with a clear error, and so do the commands that
// write the file's replays. Two processes on one store, as a double click on the menu makes.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "scenarios/scenario_app.hpp"
#include "support/run_program.hpp"

namespace {

using scenario::TempFolder;
using testing_support::BackgroundProgram;
using testing_support::ProgramRun;

struct OneCopy : ::testing::Test {
    void SetUp() override {
        folder.Write("levels/level01.txt", scenario::PlainLevel());
        // The window's copy runs without a display; no dialog waits for a click.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    std::vector<std::string> Args(std::vector<std::string> args) const {
        for (const char* option : {"--store", "prefs.sqlite3", "--levels", "levels", "--settings"})
            args.emplace_back(option);
        args.push_back(std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json");
        return args;
    }

    ProgramRun Run(std::vector<std::string> args, const std::string& input = "") {
        return testing_support::RunProgram(BOXFALL_BINARY, Args(std::move(args)), folder.path,
                                           input);
    }

    TempFolder folder;
};

TEST_F(OneCopy, ASecondCopyOnTheSameStoreRefusesWhileTheFirstPlays) {
    BackgroundProgram first(BOXFALL_BINARY, Args({"--headless", "--script", "-", "--seed", "3"}),
                            folder.path);
    ASSERT_TRUE(first.Started());
    // Its first dump comes once it plays on the store.
    first.Write("call UIHome.ChangeMode 2\nframes 30\ndump\n");
    ASSERT_NE(first.ReadLine(), "");
    const std::string inUse =
        "the save file prefs.sqlite3 is in use by another copy of Boxfall "
        "(process " +
        std::to_string(first.Pid()) + ")";

    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    folder.Write("game.replay", "boxfall-replay 1\n");
    for (const Case& c :
         {Case{"headless", {"--headless", "--script", "-"}}, Case{"window", {}},
          Case{"list", {"--list-replays"}}, Case{"export", {"--export-replay", "last"}}}) {
        const ProgramRun second = Run(c.args, "call UIHome.ChangeMode 2\nframes 60\nquit\n");
        EXPECT_EQ(second.code, 1) << c.name << ": " << second.err;
        EXPECT_NE(second.err.find(inUse), std::string::npos) << c.name << ": " << second.err;
    }

    first.Write("frames 30\ndump\n");
    EXPECT_NE(first.ReadLine(), "") << "the first copy plays on";
    first.Write("quit\n");
    const ProgramRun ended = first.Finish();
    EXPECT_EQ(ended.code, 0) << ended.err;

    // Once it has gone, the next copy resumes the game it saved.
    const ProgramRun next =
        Run({"--headless", "--script", "-"}, "call UIHome.ChangeMode 2\ndump\n");
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_FALSE(nlohmann::json::parse(next.out)["current"].empty()) << next.out;
}

}  // namespace
