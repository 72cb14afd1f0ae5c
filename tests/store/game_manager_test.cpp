#include "store/game_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/json_helper.hpp"
#include "store/level_progress.hpp"
#include "store_launch.hpp"

namespace {

using store_test::Backend;
using store_test::Launch;
using store_test::SavedData;

// This text is a key of its own, written once on the first run, and also the prefix of each
// HardMode key.
const std::string kHard = "TestHardMode222222";
const std::string kSpaceColumn = R"({"Items":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";

// The first-run board, spelled out: 11 column texts embedded as JSON strings.
std::string FirstRunBoardText() {
    // The column text sits inside another JSON string, so its two quotes each need a backslash,
    // which takes it from 49 to 51 characters.
    std::string escaped;
    for (char c : kSpaceColumn) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    std::string text = R"({"Items":[)";
    for (int x = 0; x < kBoardWidth; ++x)
        text += (x == 0 ? "\"" : ",\"") + escaped + "\"";
    return text + "]}";
}

// The order is part of the expectation, since the tests compare this list with the recorded writes
// element by element. "Best" is left out because the first run does not write it.
std::vector<std::string> RunningGameKeys(const std::string& p) {
    return {p + "Matrix",        p + "Score",         p + "RotatePivotX", p + "RotatePivotY",
            p + "CurrentPieceX", p + "CurrentPieceY", p + "HoldPiece",    p + "HoldColor",
            p + "NextPiece",     p + "NextColor"};
}

GameManager& StoreOf(const Launch& launch, GameMode mode) {
    if (mode == GameMode::Classic) return launch.Get<ClassicManager>();
    return launch.Get<HardModeManager>();
}

std::string PrefixOf(GameMode mode) {
    return mode == GameMode::Classic ? "" : kHard;
}

// A game in progress: a lone box, a two-box falling piece, something held and a next piece.
void SaveRunningGame(GameManager& store, int32_t best) {
    // The setters below take no arguments and store what the fields hold, so the fields have to be
    // filled first. The two cells of the falling piece are also coloured on the board. The line
    // count is not saved here because it belongs to Classic alone.
    store.matrix = GameManager::EmptyBoard();
    store.matrix[0][0] = BoxColor::Green;
    store.matrix[4][17] = BoxColor::Red;
    store.matrix[5][17] = BoxColor::Red;
    store.currentPiece = {{4, 17}, {5, 17}};
    store.score = 250;
    store.best = best;
    store.holdPiece = 2;
    store.holdColor = 4;
    store.nextPiece = 3;
    store.nextColor = 6;
    store.rotatePivot = {4, 17};
    store.SetMatrix();
    store.SetScore();
    store.SetBest();
    store.SetCurrentPiece();
    store.SetRotatePivot();
    store.SetHoldPiece();
    store.SetHoldColor();
    store.SetNextPiece();
    store.SetNextColor();
}

// Compares the fields filled at load time, not the getters, which read the store again. The values
// must stay in step with SaveRunningGame; only the best score differs between callers.
void ExpectRunningGame(const GameManager& store, int32_t best, const std::string& context) {
    GameManager::Board board = GameManager::EmptyBoard();
    board[0][0] = BoxColor::Green;
    board[4][17] = BoxColor::Red;
    board[5][17] = BoxColor::Red;
    EXPECT_EQ(store.matrix, board) << context;
    EXPECT_EQ(store.currentPiece, (std::vector<Location>{{4, 17}, {5, 17}})) << context;
    EXPECT_EQ(store.score, 250) << context;
    EXPECT_EQ(store.best, best) << context;
    EXPECT_EQ(store.holdPiece, 2) << context;
    EXPECT_EQ(store.holdColor, 4) << context;
    EXPECT_EQ(store.nextPiece, 3) << context;
    EXPECT_EQ(store.nextColor, 6) << context;
    EXPECT_EQ(store.rotatePivot, (Location{4, 17})) << context;
}

class SavedGameStore : public testing::TestWithParam<Backend> {
protected:
    // GoogleTest builds a new fixture for each test and backend, so no saved data carries over
    // from one test to the next.
    SavedData data{GetParam()};
};

TEST_P(SavedGameStore, FirstLaunchWritesEveryFirstRunValueInOrder) {
    Launch launch(data);
    std::vector<std::string> expected{"TestClassic111111", "countLine"};
    for (const std::string& key : RunningGameKeys(""))
        expected.push_back(key);
    expected.push_back(kHard);
    for (const std::string& key : RunningGameKeys(kHard))
        expected.push_back(key);
    expected.push_back("TestLevel4");
    expected.push_back("Levels");
    EXPECT_EQ(launch.Writes(), expected);

    engine::KeyValueStore& prefs = launch.Prefs();
    for (const std::string& p : {std::string(), kHard}) {
        SCOPED_TRACE("prefix \"" + p + "\"");
        EXPECT_EQ(prefs.GetString(p + "Matrix"), FirstRunBoardText());
        EXPECT_EQ(prefs.GetString(p + "Matrix").size(), 605u);
        EXPECT_EQ(prefs.GetString(p + "CurrentPieceX"), R"({"Items":[]})");
        EXPECT_EQ(prefs.GetString(p + "CurrentPieceY"), R"({"Items":[]})");
        EXPECT_EQ(prefs.GetInt(p + "HoldPiece"), -1);
        EXPECT_EQ(prefs.GetInt(p + "NextPiece"), -1);
        for (const char* zero : {"Score", "RotatePivotX", "RotatePivotY", "HoldColor", "NextColor"})
            EXPECT_TRUE(prefs.HasKey(p + zero) && prefs.GetInt(p + zero) == 0) << zero;
        EXPECT_FALSE(prefs.HasKey(p + "Best"));
    }
    EXPECT_EQ(prefs.GetInt("TestClassic111111"), 0);
    EXPECT_EQ(prefs.GetInt(kHard), 0);
    EXPECT_EQ(prefs.GetInt("countLine"), 0);
    EXPECT_EQ(prefs.GetInt("TestLevel4"), 0);
    EXPECT_EQ(prefs.GetString("Levels"), R"({"Items":[{"id":0,"state":1}]})");

    for (GameMode mode : {GameMode::Classic, GameMode::HardMode}) {
        const GameManager& store = StoreOf(launch, mode);
        EXPECT_EQ(store.matrix, GameManager::EmptyBoard());
        EXPECT_EQ(store.GetMatrix(), GameManager::EmptyBoard());
        EXPECT_TRUE(store.GetCurrentPiece().empty());
        EXPECT_EQ(store.GetBest(), 0);
        EXPECT_EQ(store.nextPiece, -1);
        EXPECT_EQ(store.holdPiece, -1);
    }
    EXPECT_EQ(launch.Get<ClassicManager>().mk, "");
    EXPECT_EQ(launch.Get<HardModeManager>().mk, kHard);
    EXPECT_EQ(launch.Get<LevelManager>().levels.size(), 1u);
    EXPECT_TRUE(launch.log.empty());
}

TEST_P(SavedGameStore, SecondLaunchWritesNothingAndLoadsWhatWasLastWritten) {
    {
        Launch first(data);
        SaveRunningGame(first.Get<ClassicManager>(), 900);
        first.Get<ClassicManager>().countLine = 23;
        first.Get<ClassicManager>().SetLine();
        SaveRunningGame(first.Get<HardModeManager>(), 40);
        first.Get<HardModeManager>().score = 77;  // the modes keep separate values
        first.Get<HardModeManager>().SetScore();
        first.Get<LevelManager>().SetLevel(1);
    }
    Launch second(data);
    EXPECT_TRUE(second.Writes().empty());
    EXPECT_TRUE(second.log.empty());
    ExpectRunningGame(second.Get<ClassicManager>(), 900, "Classic");
    EXPECT_EQ(second.Get<ClassicManager>().countLine, 23);
    GameManager& hard = second.Get<HardModeManager>();
    EXPECT_EQ(hard.score, 77);
    hard.score = 250;
    ExpectRunningGame(hard, 40, "HardMode");
    EXPECT_EQ(second.Get<LevelManager>().levels,
              (std::vector<Level>{{0, Level::State::UnLock}, {1, Level::State::UnLock}}));
}

TEST_P(SavedGameStore, ClassicAndHardModeNeverShareAKey) {
    Launch launch(data);
    auto writeAll = [&](GameManager& store) {
        launch.ForgetWrites();
        store.SetMatrix();
        store.SetScore();
        store.SetRotatePivot();
        store.SetCurrentPiece();
        store.SetHoldPiece();
        store.SetHoldColor();
        store.SetNextPiece();
        store.SetNextColor();
        store.SetBest();
        return launch.Writes();
    };
    std::vector<std::string> bare = RunningGameKeys("");
    bare.push_back("Best");
    std::vector<std::string> prefixed = RunningGameKeys(kHard);
    prefixed.push_back(kHard + "Best");
    EXPECT_EQ(writeAll(launch.Get<ClassicManager>()), bare);
    EXPECT_EQ(writeAll(launch.Get<HardModeManager>()), prefixed);
    launch.ForgetWrites();
    launch.Get<ClassicManager>().SetLine();
    EXPECT_EQ(launch.Writes(), std::vector<std::string>{"countLine"});

    launch.Get<ClassicManager>().best = 5;
    launch.Get<ClassicManager>().SetBest();
    launch.Get<HardModeManager>().best = 6;
    launch.Get<HardModeManager>().SetBest();
    EXPECT_EQ(launch.Get<ClassicManager>().GetBest(), 5);
    EXPECT_EQ(launch.Get<HardModeManager>().GetBest(), 6);
}

TEST_P(SavedGameStore, ListsAreStoredInTheirTextForm) {
    Launch launch(data);
    GameManager& store = launch.Get<ClassicManager>();
    store.matrix[0][0] = BoxColor::Green;
    store.matrix[0][1] = BoxColor::Grey;
    store.currentPiece = {{4, 17}, {5, 16}};
    store.SetMatrix();
    store.SetCurrentPiece();
    const std::string board = launch.Prefs().GetString("Matrix");
    const auto columns = JsonHelper::FromJson<std::string>(board);
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(columns->at(0), R"({"Items":[3,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
    EXPECT_EQ(board.rfind(R"({"Items":["{\"Items\":[3,9,0,)", 0), 0u) << board;
    EXPECT_EQ(launch.Prefs().GetString("CurrentPieceX"), R"({"Items":[4,5]})");
    EXPECT_EQ(launch.Prefs().GetString("CurrentPieceY"), R"({"Items":[17,16]})");
    EXPECT_EQ(store.GetCurrentPiece(), (std::vector<Location>{{4, 17}, {5, 16}}));
    EXPECT_EQ(store.GetMatrix()[0][1], BoxColor::Grey);
}

TEST_P(SavedGameStore, ASecondCopyLoadsIntoItsOwnFieldsWritesNothingAndGoes) {
    Launch launch(data);
    ClassicManager& classic = launch.Get<ClassicManager>();
    HardModeManager& hard = launch.Get<HardModeManager>();
    LevelManager& levels = launch.Get<LevelManager>();
    SaveRunningGame(classic, 900);
    classic.countLine = 12;
    classic.SetLine();
    SaveRunningGame(hard, 30);
    levels.SetLevel(1);
    launch.ForgetWrites();

    engine::GameObject& classicObject = launch.scene.CreateObject("ClassicManager");
    const ClassicManager& classicCopy = classicObject.AddComponent<ClassicManager>();
    engine::GameObject& hardObject = launch.scene.CreateObject("HardModeManager");
    const HardModeManager& hardCopy = hardObject.AddComponent<HardModeManager>();
    engine::GameObject& levelObject = launch.scene.CreateObject("LevelManager");
    const LevelManager& levelCopy = levelObject.AddComponent<LevelManager>();

    EXPECT_TRUE(launch.Writes().empty());
    ExpectRunningGame(classicCopy, 900, "Classic copy");
    EXPECT_EQ(classicCopy.countLine, 12);
    ExpectRunningGame(hardCopy, 30, "HardMode copy");
    EXPECT_EQ(hardCopy.mk, kHard);
    EXPECT_EQ(levelCopy.levels.size(), 2u);
    EXPECT_TRUE(classicObject.IsDestroyed());
    EXPECT_TRUE(hardObject.IsDestroyed());
    EXPECT_TRUE(levelObject.IsDestroyed());
    EXPECT_EQ(launch.scene.Find<ClassicManager>(), &classic);
    EXPECT_EQ(launch.scene.Find<HardModeManager>(), &hard);
    EXPECT_EQ(launch.scene.Find<LevelManager>(), &levels);
    EXPECT_TRUE(classic.Object().SurvivesSceneChange());
    launch.scene.Step();
    EXPECT_EQ(launch.scene.Find<ClassicManager>(), &classic);
    EXPECT_EQ(launch.scene.Find<HardModeManager>(), &hard);
    EXPECT_EQ(launch.scene.Find<LevelManager>(), &levels);
}

// Saved texts the player can edit: whatever they hold, the getters hand out only what a caller
// can index with.
TEST_P(SavedGameStore, GettersNeverHandOutAnUnusableBoardOrPiece) {
    Launch launch(data);
    const GameManager& store = launch.Get<HardModeManager>();
    engine::KeyValueStore& prefs = launch.Prefs();
    for (const char* text : {"", "[", R"({"Items":[]})", R"({"Items":["{\"Items\":[8]}"]})"}) {
        prefs.SetString(kHard + "Matrix", text);
        EXPECT_EQ(store.GetMatrix(), GameManager::EmptyBoard()) << text;
    }
    const std::pair<const char*, const char*> pieces[] = {
        {R"({"Items":[1,2]})", R"({"Items":[1]})"},   {R"({"Items":[11]})", R"({"Items":[0]})"},
        {R"({"Items":[0]})", R"({"Items":[19]})"},    {R"({"Items":[-1]})", R"({"Items":[0]})"},
        {R"({"Items":[3,3]})", R"({"Items":[5,5]})"}, {"x", R"({"Items":[1]})"},
    };
    for (const auto& [xs, ys] : pieces) {
        prefs.SetString(kHard + "CurrentPieceX", xs);
        prefs.SetString(kHard + "CurrentPieceY", ys);
        EXPECT_TRUE(store.GetCurrentPiece().empty()) << xs << " / " << ys;
    }
}

// One stored value to overwrite. Only one of text and number is used, chosen by isText, so build
// these through Text and Number.
struct Edit {
    std::string key;  // without the mode's prefix
    std::string text;
    int number = 0;
    bool isText = true;
};
Edit Text(std::string key, std::string text) {
    return {std::move(key), std::move(text), 0, true};
}
Edit Number(std::string key, int number) {
    return {std::move(key), "", number, false};
}

// One way to spoil a running game saved by SaveRunningGame. When dropped is true, the log line is
// expected to name the key of the first edit.
struct Damage {
    const char* name;
    GameMode mode;
    std::vector<Edit> edits;
    bool dropped;  // false: the edited save is still a usable running game
};

std::string BoardWith(int columns, const std::string& column) {
    std::vector<std::string> texts(static_cast<size_t>(columns), kSpaceColumn);
    // Only the last column is replaced, so a check that stopped early would miss the bad one. The
    // guard is for a count of 0, where back() would be undefined.
    if (!texts.empty()) texts.back() = column;
    return JsonHelper::ToJson(texts);
}

std::vector<Damage> Damages() {
    const std::string column18 = R"({"Items":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";
    const std::string colour8 = R"({"Items":[8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})";
    const GameMode classic = GameMode::Classic;
    const GameMode hard = GameMode::HardMode;
    // The edits are chosen against the piece that SaveRunningGame stores, columns 4 and 5 in row
    // 17. Columns [4,4] therefore name the cell (4,17) twice, and a single row 17 leaves the two
    // lists unequal. The rows with false mark the limits of the check: a pivot at row 21 is off
    // the board but accepted, and a colour does not matter while its piece is -1, which means
    // there is none.
    return {
        {"board text empty", classic, {Text("Matrix", "")}, true},
        {"board not JSON", classic, {Text("Matrix", "garbage")}, true},
        {"board of 10 columns", classic, {Text("Matrix", BoardWith(10, kSpaceColumn))}, true},
        {"board of 12 columns", hard, {Text("Matrix", BoardWith(12, kSpaceColumn))}, true},
        {"column of 18 cells", classic, {Text("Matrix", BoardWith(11, column18))}, true},
        {"colour 8 on the board", hard, {Text("Matrix", BoardWith(11, colour8))}, true},
        {"columns as numbers",
         classic,
         {Text("Matrix", R"({"Items":[0,0,0,0,0,0,0,0,0,0,0]})")},
         true},
        {"piece lists of different lengths",
         classic,
         {Text("CurrentPieceY", R"({"Items":[17]})")},
         true},
        {"piece lists of different lengths",
         hard,
         {Text("CurrentPieceX", R"({"Items":[4]})")},
         true},
        {"piece cell right of the board",
         classic,
         {Text("CurrentPieceX", R"({"Items":[4,11]})")},
         true},
        {"piece cell below the board", hard, {Text("CurrentPieceY", R"({"Items":[17,-1]})")}, true},
        {"piece cell named twice", classic, {Text("CurrentPieceX", R"({"Items":[4,4]})")}, true},
        {"piece list malformed", classic, {Text("CurrentPieceX", "{")}, true},
        {"pivot far off the board", hard, {Number("RotatePivotX", 2147483647)}, true},
        {"pivot a few cells off the board", classic, {Number("RotatePivotY", 21)}, false},
        {"next piece 16", classic, {Number("NextPiece", 16)}, true},
        {"next piece -2", hard, {Number("NextPiece", -2)}, true},
        {"hold piece 99", classic, {Number("HoldPiece", 99)}, true},
        {"next colour 8", classic, {Number("NextColor", 8)}, true},
        {"next colour 10", hard, {Number("NextColor", 10)}, true},
        {"hold colour -1", classic, {Number("HoldColor", -1)}, true},
        {"no hold, any hold colour",
         classic,
         {Number("HoldPiece", -1), Number("HoldColor", 42)},
         false},
        {"no game, next colour -1",
         hard,
         {Number("NextPiece", -1), Number("NextColor", -1)},
         false},
    };
}

TEST_P(SavedGameStore, AnUnusableSavedGameIsDroppedKeepingBestAndProgress) {
    for (const Damage& damage : Damages()) {
        SavedData device(GetParam());
        const std::string p = PrefixOf(damage.mode);
        const GameMode other =
            damage.mode == GameMode::Classic ? GameMode::HardMode : GameMode::Classic;
        const std::string row = std::string(damage.name) + " (" + (p.empty() ? "Classic" : p) + ")";
        {
            Launch first(device);
            SaveRunningGame(StoreOf(first, damage.mode), 900);
            SaveRunningGame(StoreOf(first, other), 500);
            first.Get<ClassicManager>().countLine = 42;
            first.Get<ClassicManager>().SetLine();
            first.Get<LevelManager>().SetLevel(1);
            for (const Edit& edit : damage.edits) {
                if (edit.isText) {
                    first.Prefs().SetString(p + edit.key, edit.text);
                } else {
                    first.Prefs().SetInt(p + edit.key, edit.number);
                }
            }
        }
        {
            Launch second(device);
            GameManager& store = StoreOf(second, damage.mode);
            ExpectRunningGame(StoreOf(second, other), 500, row + ": the other mode");
            EXPECT_EQ(second.Get<ClassicManager>().countLine, 42) << row;
            EXPECT_EQ(second.Get<LevelManager>().levels.size(), 2u) << row;
            EXPECT_EQ(store.best, 900) << row;
            EXPECT_EQ(store.GetBest(), 900) << row;
            if (!damage.dropped) {
                EXPECT_TRUE(second.log.empty()) << row;
                EXPECT_TRUE(second.Writes().empty()) << row;
                continue;
            }
            EXPECT_EQ(second.log.size(), 1u) << row;
            const std::string quotedKey = "\"" + p + damage.edits[0].key + "\"";
            for (const std::string& line : second.log)
                EXPECT_NE(line.find(quotedKey), std::string::npos) << row << ": " << line;
            EXPECT_EQ(store.matrix, GameManager::EmptyBoard()) << row;
            EXPECT_TRUE(store.currentPiece.empty()) << row;
            EXPECT_EQ(store.score, 0) << row;
            EXPECT_EQ(store.holdPiece, -1) << row;
            EXPECT_EQ(store.nextPiece, -1) << row;
            EXPECT_EQ(store.rotatePivot, (Location{0, 0})) << row;
            // The store now holds no running game, so the next start is a fresh one.
            EXPECT_EQ(store.GetNextPiece(), -1) << row;
            EXPECT_EQ(second.Prefs().GetString(p + "Matrix"), FirstRunBoardText()) << row;
        }
        Launch third(device);
        EXPECT_TRUE(third.Writes().empty()) << row << ": the mended save reads clean";
        EXPECT_TRUE(third.log.empty()) << row;
    }
}

TEST_P(SavedGameStore, ANegativeStoredCountReadsAsZeroWithOneLogLine) {
    struct Case {
        std::string key;
        std::function<int32_t(const Launch&)> loaded;  ///< the field the key loads into
        std::function<int32_t(const Launch&)> got;     ///< and its getter
    };
    const Case cases[] = {
        {"Score", [](const Launch& l) { return l.Get<ClassicManager>().score; },
         [](const Launch& l) { return l.Get<ClassicManager>().GetScore(); }},
        {"Best", [](const Launch& l) { return l.Get<ClassicManager>().best; },
         [](const Launch& l) { return l.Get<ClassicManager>().GetBest(); }},
        {kHard + "Score", [](const Launch& l) { return l.Get<HardModeManager>().score; },
         [](const Launch& l) { return l.Get<HardModeManager>().GetScore(); }},
        {"countLine", [](const Launch& l) { return l.Get<ClassicManager>().countLine; },
         [](const Launch& l) { return l.Get<ClassicManager>().GetLine(); }},
    };
    for (const Case& row : cases) {
        SavedData device(GetParam());
        {
            Launch first(device);
            SaveRunningGame(first.Get<ClassicManager>(), 900);
            SaveRunningGame(first.Get<HardModeManager>(), 900);
            first.Prefs().SetInt(row.key, -7);
        }
        Launch second(device);
        ASSERT_EQ(second.log.size(), 1u) << row.key;
        EXPECT_NE(second.log[0].find("\"" + row.key + "\""), std::string::npos) << second.log[0];
        EXPECT_EQ(row.loaded(second), 0) << row.key;
        EXPECT_EQ(row.got(second), 0) << row.key;
        EXPECT_EQ(second.Get<ClassicManager>().nextPiece, 3) << row.key << ": the game is kept";
        EXPECT_EQ(second.Get<HardModeManager>().nextPiece, 3) << row.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SavedGameStore,
                         testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // The name becomes part of the test name, and GoogleTest accepts only
                             // unique, non-empty names of letters, digits and underscores there.
                             return store_test::BackendName(info.param);
                         });

}  // namespace
