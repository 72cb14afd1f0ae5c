// The binary is killed during the revival countdown of a lost Classic game, again and again:
// each start resumes the same loss (the same board and score, the countdown running) and no
// piece locks a second time; once the countdown has run out the game is over with that score.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scenarios/scenario_app.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using scenario::json;
using scenario::TempFolder;

// The binary reading its script from a pipe, so that the test decides when it is killed: while
// it waits for its next line, right after a whole frame.
class ScriptedRun {
public:
    ScriptedRun(const TempFolder& folder, const fs::path& levels) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const std::string err = (folder.path / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> args = {
            BOXFALL_BINARY,          "--headless", "--script",      "-",      "--store",
            folder.Store().string(), "--levels",   levels.string(), "--seed", "2"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        in_ = input[1];
        out_ = fdopen(output[0], "r");
    }
    ~ScriptedRun() { Kill(); }

    bool Started() const { return pid_ > 0 && out_ != nullptr; }

    /// Runs `lines` and then a dump; the dump, or null when the run ended first.
    json Dump(const std::string& lines) {
        const std::string text = lines + "dump\n";
        if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
        std::string line;
        for (int c = 0; (c = std::fgetc(out_)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        return json::parse(line, nullptr, false);
    }

    /// Kill -9, as a crash or a phone ending the app does: no quit path runs.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        close(in_);
        std::fclose(out_);
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
};

// Whether a dump shows `menu`; false for no dump at all.
bool Shows(const json& dump, const char* menu) {
    return dump.is_object() && scenario::Menu(dump, menu);
}

bool Lost(const json& dump) {
    return Shows(dump, "lost");
}

TEST(KilledAtALoss, EachStartResumesTheSameLossAndNoPieceLocksAgain) {
    TempFolder folder;
    const fs::path levels = fs::path(BOXFALL_SOURCE_DIR) / "data" / "levels";
    json lost;
    {
        ScriptedRun run(folder, levels);
        ASSERT_TRUE(run.Started());
        ASSERT_FALSE(run.Dump("call UIHome.ChangeMode 2\n").is_null());
        // Pieces dropped in the middle until the board is full.
        for (int piece = 0; piece < 40 && !Lost(lost); ++piece)
            lost = run.Dump("call ControlGame.HardDrop\nframes 31\n");
        ASSERT_TRUE(Lost(lost)) << "no loss after 40 pieces: " << lost.dump();
    }
    for (int kill = 1; kill <= 3; ++kill) {
        SCOPED_TRACE("start after kill " + std::to_string(kill));
        ScriptedRun run(folder, levels);
        ASSERT_TRUE(run.Started());
        const json resumed = run.Dump("call UIHome.ChangeMode 2\n");
        EXPECT_TRUE(Lost(resumed)) << "the countdown runs again";
        EXPECT_EQ(resumed["board"], lost["board"]);
        EXPECT_EQ(resumed["score"], lost["score"]);
        EXPECT_TRUE(resumed["current"].empty()) << "the settled piece is no falling piece";
        const json later = run.Dump("seconds 2\n");
        EXPECT_TRUE(Lost(later));
        EXPECT_EQ(later["score"], lost["score"]) << "no piece locked again";
    }
    ScriptedRun run(folder, levels);
    ASSERT_TRUE(run.Started());
    run.Dump("call UIHome.ChangeMode 2\n");
    const json over = run.Dump("seconds 6\n");
    EXPECT_TRUE(Shows(over, "gameOver")) << over.dump();
    EXPECT_EQ(over["score"], lost["score"]);
    run.Kill();
    ScriptedRun fresh(folder, levels);
    ASSERT_TRUE(fresh.Started());
    const json next = fresh.Dump("call UIHome.ChangeMode 2\n");
    EXPECT_EQ(next["score"], 0) << "the ended game is not resumed";
    EXPECT_EQ(next["best"], lost["score"]) << "the game over kept the lost game's score as best";
}

}  // namespace
