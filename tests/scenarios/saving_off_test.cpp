#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
#include "engine/prefs_fixture.hpp"
#include "engine/ui/widgets.hpp"
#include "scenarios/scenario_app.hpp"
#include "support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::json;
using scenario::ScenarioApp;
using scenario::TempFolder;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Null when either the object or its text component is absent. The pointer belongs to the scene of
// `game` and must not be used after it.
const engine::UIText* Notice(ScenarioApp& game) {
    engine::GameObject* notice = game.app.scene->Find("SavingNotice");
    return notice != nullptr ? notice->GetComponent<engine::UIText>() : nullptr;
}

// A read-only save file (mode 0444 on a read-only folder, as on a read-only mount) is played
// from: best score, progress and the running game are there, the home screen says that nothing
// is saved, and the file is left as it was.
TEST(SavingOff, AReadOnlySaveFileIsPlayedWithoutSaving) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    folder.Write("levels/level02.txt", scenario::PlainLevel());
    // The unprivileged child reads only this folder: the checkout may be one nobody else can
    // enter (a clone in a 0700 home or a mktemp -d folder).
    const scenario::AppSetup setup{.settings = folder.path / "settings.json"};
    fs::copy_file(fs::path(BOXFALL_SOURCE_DIR) / "data/settings.json", setup.settings);
    {
        ScenarioApp game(folder, setup);
        ASSERT_TRUE(game.Built()) << game.error;
        ASSERT_NE(Notice(game), nullptr);
        EXPECT_FALSE(Notice(game)->Object().ActiveInHierarchy()) << "a writable file: no notice";
        game.Script("call UIHome.ChangeMode 2\nseconds 2\nquit\n");
    }
    int score = 0;
    {
        engine::SqliteStore store(folder.Store().string());
        ASSERT_NE(store.GetInt("NextPiece"), -1) << "a running game is saved";
        store.SetInt("Best", 4200);
        store.SetInt("Score", 120);
        store.SetString("Levels", "{\"Items\":[{\"id\":0,\"state\":1},{\"id\":1,\"state\":1}]}");
        score = store.GetInt("Score");
    }
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto listable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(folder.Store(), readable);
    fs::permissions(folder.path, readable | listable);
    const std::string bytes = ReadBytes(folder.Store());

    testing_support::RunUnprivileged([&] {
        ScenarioApp game(folder, setup);
        ASSERT_TRUE(game.Built()) << game.error;
        const engine::UIText* notice = Notice(game);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text, "Progress is not saved: the save file is read-only");
        EXPECT_TRUE(game.app.scene->Find("SavingNotice")->ActiveInHierarchy());
        const std::vector<json> dumps = game.Script(
            "dump\ncall UIHome.ChangeMode 2\ndump\nseconds 3\ncall ControlGame.ReturnHome\nquit\n");
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_EQ(dumps[0]["unlocked"], 2);
        EXPECT_EQ(dumps[1]["best"], 4200);
        EXPECT_EQ(dumps[1]["score"], score);
        EXPECT_FALSE(dumps[1]["current"].empty()) << "the saved game resumes";
    });
    fs::permissions(folder.path, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(folder.Store()), bytes);
}

bool Shown(ScenarioApp& game, const char* name) {
    const engine::GameObject* object = game.app.scene->Find(name);
    return object != nullptr && object->ActiveInHierarchy();
}

// Another program takes the save file's write lock in the middle of a game: the notice shows in
// the game's top bar at the first failed save, and on the home screen; the game goes on, and
// once the lock goes the writes land and the notice goes.
TEST(SavingOff, AStoreThatStartsFailingMidRunShowsTheNoticeUntilASaveSucceeds) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    ScenarioApp game(folder);
    ASSERT_TRUE(game.Built()) << game.error;
    game.Call("UIHome.ChangeMode", "2");
    game.Frames(40);
    EXPECT_FALSE(game.Dump().contains("savingNotice"));
    EXPECT_FALSE(Shown(game, "SavingNoticeBar"));

    prefs_test::RawDb other(folder.Store().string());
    other.Exec("BEGIN IMMEDIATE");
    const std::string notice = "Progress is not saved: the save file is in use";
    EXPECT_GE(game.FramesUntil([](const json& d) { return d.contains("savingNotice"); }, 60), 0)
        << "the first tick's save fails";
    EXPECT_EQ(game.Dump()["savingNotice"], notice);
    EXPECT_TRUE(Shown(game, "SavingNoticeBar"));
    EXPECT_EQ(game.app.scene->Find("SavingNoticeBar")->GetComponent<engine::UIText>()->text,
              notice);
    game.Frames(120);
    const json playing = game.Dump();
    EXPECT_GT(playing["score"].get<int>() + playing["current"][0][1].get<int>(), 0);
    game.Call("ControlGame.ReturnHome");
    game.Frames(1);
    EXPECT_TRUE(Shown(game, "SavingNotice"));
    EXPECT_EQ(Notice(game)->text, notice);

    other.Exec("ROLLBACK");
    EXPECT_GE(game.FramesUntil([](const json& d) { return !d.contains("savingNotice"); }, 300), 0);
    EXPECT_FALSE(Shown(game, "SavingNotice"));
    EXPECT_NE(other.Row("NextPiece"), "missing") << "the held-back writes landed";
}

// A file-size limit reached mid-run, as a full disk: the same notice, and its end once the file
// may grow again. In a child process, whose limit binds nobody else.
TEST(SavingOff, AFullDiskMidRunShowsTheNoticeUntilThereIsRoomAgain) {
    TempFolder folder;
    folder.Write("levels/level01.txt", scenario::PlainLevel());
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignored, a write past the limit fails instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        int failures = 0;
        {
            ScenarioApp game(folder);
            const rlimit room{128 * 1024, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &room);
            game.Call("UIHome.ChangeMode", "2");
            // Hard drops save a board a step; the log file reaches the limit within seconds.
            const int frames = game.FramesUntil(
                [&](const json& d) {
                    if (!d.contains("savingNotice")) game.Call("ControlGame.HardDrop");
                    return d.contains("savingNotice");
                },
                6000);
            failures += frames < 0;
            failures += game.Dump()["savingNotice"] !=
                        "Progress is not saved: the save file cannot be written";
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &unlimited);
            failures += game.FramesUntil([](const json& d) { return !d.contains("savingNotice"); },
                                         300) < 0;
        }
        std::fflush(nullptr);
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks in the child";
}

}  // namespace
