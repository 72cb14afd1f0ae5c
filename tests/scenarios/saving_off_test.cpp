/*
 * Takes one store file through three stages: a writable launch leaves a running game in it, a
 * direct edit gives it known values, and an unprivileged launch plays it with write permission
 * removed. The bytes read after the permission change are compared with the file at the end, so
 * anything written by the last launch shows as a difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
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
    {
        ScenarioApp game(folder);
        ASSERT_TRUE(game.Built()) << game.error;
        EXPECT_EQ(Notice(game), nullptr) << "a writable file needs no notice";
        game.Script("call UIHome.ChangeMode 2\nseconds 2\nquit\n");
    }
    int score = 0;
    {
        engine::SqliteStore store(folder.Store().string());
        ASSERT_NE(store.GetInt("NextPiece"), -1) << "a running game is saved";
        store.SetInt("Best", 4200);
        store.SetInt("Score", 120);
        // Both levels have state 1, which is why the first dump expects `unlocked` to be 2.
        store.SetString("Levels", "{\"Items\":[{\"id\":0,\"state\":1},{\"id\":1,\"state\":1}]}");
        score = store.GetInt("Score");
    }
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs its execute bits for the files in it to be reached, so read permission alone
    // would keep the store from being opened.
    const auto listable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(folder.Store(), readable);
    fs::permissions(folder.path, readable | listable);
    const std::string bytes = ReadBytes(folder.Store());

    // Root passes over permission bits, so the launch needs an ordinary user to meet a read-only
    // file. An ASSERT in here leaves only the lambda.
    testing_support::RunUnprivileged([&] {
        ScenarioApp game(folder);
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
    // Without write permission on the folder the TempFolder destructor could not delete the store,
    // and it ignores that error.
    fs::permissions(folder.path, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(folder.Store()), bytes);
}

}  // namespace
