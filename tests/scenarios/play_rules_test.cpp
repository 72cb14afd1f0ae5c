// Moments of play where the plain rules went wrong, each shown through the script driver in
// the situation that brings it about.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_store.hpp"
#include "scenarios/scenario_app.hpp"

namespace {

using scenario::json;
using scenario::SavedGame;
using scenario::ScenarioApp;
using scenario::TempFolder;

/// A folder with one empty level and the given saved Classic game.
struct SavedFolder : TempFolder {
    explicit SavedFolder(const SavedGame& saved) {
        Write("levels/level01.txt", scenario::PlainLevel());
        WriteSavedGame(Store(), saved);
    }
};

/// Runs `script` on a launch of the folder's game and returns its dumps.
std::vector<json> Play(const TempFolder& folder, const std::string& script) {
    ScenarioApp game(folder);
    EXPECT_TRUE(game.Built()) << game.error;
    if (!game.Built()) return {};
    return game.Script(script);
}

TEST(PlayRules, ScoresAndRowCountsStopAtTheLargestNumberInsteadOfOverflowing) {
    struct Case {
        const char* name;
        int storedScore;
        int storedLines;
        int score;  ///< after the I locks and clears row 0: 100 + 8 points, one row
        int lines;
    };
    constexpr int kMax = 2147483647;
    const Case cases[] = {
        {"near the limit", kMax - 50, kMax, kMax, kMax},
        {"at the limit", kMax, kMax - 1, kMax, kMax},
        {"stored below zero", -40, -3, 108, 1},
    };
    for (const Case& row : cases) {
        SavedGame saved = scenario::ClearingI();
        saved.score = row.storedScore;
        saved.countLine = row.storedLines;
        SavedFolder folder(saved);
        const std::vector<json> dumps =
            Play(folder, "call UIHome.ChangeMode 2\nseconds 1.3\ndump\nquit\n");
        ASSERT_EQ(dumps.size(), 1u) << row.name;
        EXPECT_EQ(dumps[0]["board"][18], "..........3") << row.name << ": the row cleared";
        EXPECT_EQ(dumps[0]["score"], row.score) << row.name;
        EXPECT_EQ(dumps[0]["texts"]["score"], std::to_string(row.score)) << row.name;
        EXPECT_EQ(dumps[0]["countLine"], row.lines) << row.name;
        const std::unique_ptr<engine::KeyValueStore> stored =
            engine::OpenStore(folder.Store().string());
        EXPECT_EQ(stored->GetInt("Score"), row.score) << row.name << ": the saved score";
        EXPECT_EQ(stored->GetInt("countLine"), row.lines) << row.name;
    }
}

}  // namespace
