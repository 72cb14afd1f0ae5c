#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "app/script_driver.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "engine/ui/input.hpp"
#include "flow/event_dispatcher.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "scene/operations.hpp"
#include "scene/state_dump.hpp"
#include "store/json_helper.hpp"

namespace scenario {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

/// A folder of its own for one test: the store file and the level folder live in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device entropy;
        path = fs::temp_directory_path() /
               ("boxfall-scenario-" + std::to_string(entropy()) + std::to_string(entropy()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void Write(const fs::path& name, const std::string& text) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
    fs::path Store() const { return path / "prefs.sqlite3"; }
    fs::path Levels() const { return path / "levels"; }

    fs::path path;
};

/// A level file: missions as "type_number", rows top row first, '.' an empty cell and a digit
/// a colour, with the carriage-return line ends of the shipped levels.
inline std::string LevelText(const std::string& first, const std::string& second,
                             const std::vector<std::string>& rows) {
    std::string text =
        "level;\r\n\"mission1\": \"" + first + "\",\"mission2\":\"" + second + "\"}\r\n";
    for (const std::string& row : rows) {
        for (const char c : row)
            text += std::string("[") + (c == '.' ? '0' : c) + "],";
        text += "\r\n";
    }
    return text;
}

inline std::vector<std::string> EmptyRows() {
    return std::vector<std::string>(19, "...........");
}

/// Won on its first tick: the complete bottom row clears and the one-row mission is done.
inline std::string WonAtOnceLevel() {
    std::vector<std::string> rows = EmptyRows();
    rows[18] = "99999999999";
    return LevelText("2_1", "0_0", rows);
}

/// Lost by its fourth fall step: every row below the three where pieces enter holds boxes in
/// the even columns, and a box beside the entry cells holds an I in the top row. The first piece
/// locks at once (an I) or one row down, and the next one then cannot leave the top row. Each row
/// has its own colour, so that a row that moved or vanished shows. (A level lost at its very
/// first step, with boxes in the top row, is refused.)
inline std::string LostSoonLevel() {
    std::vector<std::string> rows = {"...........", "......1....", "..........."};
    for (int r = 3; r < 19; ++r) {
        const char color = static_cast<char>('1' + r % 7);
        std::string row;
        for (int x = 0; x < 11; ++x)
            row += x % 2 == 0 ? color : '.';
        rows.push_back(row);
    }
    return LevelText("1_9999", "0_0", rows);
}

/// LostSoonLevel shows its lost menu by this frame after the level starts.
constexpr int kLostSoonFrames = 170;

/// One lock step wins it and fills the top row: the first piece falls a row onto the box in
/// row 15 and locks there; the second cannot leave the cells where it enters, and its lock
/// scores the last 8 of the mission's 16 points (any first piece but the straight one, which
/// falls further first).
inline std::string WonAndFullLevel() {
    std::vector<std::string> rows = EmptyRows();
    rows[3] = "....9......";
    return LevelText("1_16", "0_0", rows);
}

inline std::string PlainLevel() {
    return LevelText("2_5", "0_0", EmptyRows());
}

/// The lines repeated `times` times: a replay that watches every frame.
inline std::string Repeat(const std::string& lines, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += lines;
    return text;
}

/// How a scenario's app is built beyond its store and levels.
struct AppSetup {
    uint64_t seed = 5;
    bool testAds = false;  ///< the visible test advertisements, as with --test-ads
    fs::path settings = fs::path(BOXFALL_SOURCE_DIR) / "data/settings.json";
};

/// A running game of an endless mode as a device keeps it, to start a launch in a chosen
/// moment. The board reads like a dump: top row first, '.' empty, else the colour digit.
struct SavedGame {
    std::vector<std::string> board = EmptyRows();
    std::vector<std::pair<int, int>> current;  ///< the falling piece's cells, in order
    std::pair<int, int> pivot{0, 0};
    int next = 6;  ///< Nail
    int nextColor = 1;
    int hold = -1;
    int holdColor = 0;
    int score = 0;
    int countLine = 0;
};

/// A vertical I on the floor in the last column, completing row 0 (score 108 when it locks),
/// and a Nail next.
inline SavedGame ClearingI() {
    SavedGame saved;
    saved.board[18] = "99999999993";
    for (size_t r = 15; r <= 17; ++r)
        saved.board[r] = "..........3";
    saved.current = {{10, 3}, {10, 2}, {10, 1}, {10, 0}};
    saved.pivot = {10, 2};
    return saved;
}

/// Writes `game` as the saved Classic game (`hardMode`: the HardMode one) of the store file.
inline void WriteSavedGame(const fs::path& store, const SavedGame& game, bool hardMode = false) {
    const std::string p = hardMode ? "TestHardMode222222" : "";
    std::unique_ptr<engine::KeyValueStore> prefs = engine::OpenStore(store.string());
    prefs->SetInt(hardMode ? "TestHardMode222222" : "TestClassic111111", 0);
    std::vector<std::string> columns;
    for (size_t x = 0; x < 11; ++x) {
        std::vector<BoxColor> column;
        for (size_t y = 0; y < 19; ++y) {
            const char c = game.board[18 - y][x];
            column.push_back(c == '.' ? BoxColor::Space : static_cast<BoxColor>(c - '0'));
        }
        columns.push_back(JsonHelper::ToJson(column));
    }
    prefs->SetString(p + "Matrix", JsonHelper::ToJson(columns));
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    for (const auto& [x, y] : game.current) {
        xs.push_back(x);
        ys.push_back(y);
    }
    prefs->SetString(p + "CurrentPieceX", JsonHelper::ToJson(xs));
    prefs->SetString(p + "CurrentPieceY", JsonHelper::ToJson(ys));
    prefs->SetInt(p + "RotatePivotX", game.pivot.first);
    prefs->SetInt(p + "RotatePivotY", game.pivot.second);
    prefs->SetInt(p + "NextPiece", game.next);
    prefs->SetInt(p + "NextColor", game.nextColor);
    prefs->SetInt(p + "HoldPiece", game.hold);
    prefs->SetInt(p + "HoldColor", game.holdColor);
    prefs->SetInt(p + "Score", game.score);
    if (!hardMode) prefs->SetInt("countLine", game.countLine);
    prefs->CommitFrame();
}

/// The game as the binary builds it (settings file, level folder, SQLite store file, headless
/// platform and scripted advertising networks), run in this process.
class ScenarioApp {
public:
    ScenarioApp(const fs::path& store, const fs::path& levels, const AppSetup& setup) {
        Options options;
        options.headless = true;
        options.seed = setup.seed;
        options.testAds = setup.testAds;
        options.storePath = store.string();
        options.levelsDir = levels.string();
        options.settingsFile = setup.settings.string();
        GameAppResult built = BuildGameApp(options, true);
        error = built.error;
        app = std::move(built.app);
    }
    ScenarioApp(const fs::path& store, const fs::path& levels, uint64_t seed = 5)
        : ScenarioApp(store, levels, AppSetup{.seed = seed}) {}
    explicit ScenarioApp(const TempFolder& folder, uint64_t seed = 5)
        : ScenarioApp(folder.Store(), folder.Levels(), seed) {}
    ScenarioApp(const TempFolder& folder, const AppSetup& setup)
        : ScenarioApp(folder.Store(), folder.Levels(), setup) {}

    bool Built() const { return error.empty() && app.scene != nullptr; }
    engine::Scene& Scene() const { return *app.scene; }
    /// The scene's one T, or null.
    template <class T>
    T* Find() const {
        return app.scene->Find<T>();
    }
    template <class T>
    T& Get() const {
        return app.scene->Get<T>();
    }

    /// Runs a whole script through the script driver on a display of `framePeriod`; each
    /// `dump` gives one entry. Like the binary, the end of the script takes the quit path.
    std::vector<json> Script(const std::string& text, double framePeriod = kFrame) {
        std::ostringstream out;
        std::ostringstream err;
        ScriptDriver driver(app, framePeriod, out);
        std::istringstream in(text);
        const int code = driver.Run(in, "scenario", err);
        EXPECT_EQ(code, 0) << err.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            dumps.push_back(json::parse(line));
        return dumps;
    }

    // Direct steps, for watching step by step without ending the script.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app.scene->Step();
    }
    json Dump() const { return DumpState(*app.scene); }
    void Call(const std::string& operation, const std::string& argument = "") {
        EXPECT_EQ(CallOperation(*app.scene, operation, argument), "") << operation;
    }
    /// A tap at a canvas point, through the hit testing of mouse and touch.
    void Click(float x, float y) {
        engine::PointerInput pointer;
        pointer.Press(*app.scene, *app.camera, x, y);
        pointer.Release(*app.scene, *app.camera, x, y);
    }
    /// A key press and release as the desktop delivers them.
    void Key(engine::Key key) {
        Get<GameControls>().KeyDown(key);
        Get<GameControls>().KeyUp(key);
    }
    /// Frames until `done` holds for the dump; how many it took, or -1 past `limit`.
    int FramesUntil(const std::function<bool(const json&)>& done, int limit) {
        for (int frames = 0; frames <= limit; ++frames) {
            if (done(Dump())) return frames;
            Frames(1);
        }
        return -1;
    }

    std::string error;
    GameApp app;
};

/// The fields of a dump that a resumed game must bring back as they were left.
inline json Running(const json& dump) {
    return {{"board", dump["board"]},         {"current", dump["current"]},
            {"pivot", dump["pivot"]},         {"nextType", dump["nextType"]},
            {"nextColor", dump["nextColor"]}, {"holdType", dump["holdType"]},
            {"holdColor", dump["holdColor"]}, {"score", dump["score"]}};
}

/// The cells ([x, y] pairs) hold settled boxes in the dump: filled, and none of them a cell of
/// the falling piece.
inline bool SettledAt(const json& dump, const json& cells) {
    for (const json& cell : cells) {
        const int x = cell[0].get<int>();
        const int y = cell[1].get<int>();
        const std::string row = dump["board"][static_cast<size_t>(18 - y)].get<std::string>();
        if (row[static_cast<size_t>(x)] == '.') return false;
        for (const json& falling : dump["current"]) {
            if (falling == cell) return false;
        }
    }
    return !cells.empty();
}

inline bool Menu(const json& dump, const char* name) {
    return dump["menus"][name].get<bool>();
}

/// The shipped settings with `edit` applied, written into the folder.
inline fs::path EditedSettings(const TempFolder& folder, const std::function<void(json&)>& edit) {
    std::ifstream in(fs::path(BOXFALL_SOURCE_DIR) / "data/settings.json");
    json settings = json::parse(in);
    edit(settings);
    folder.Write("settings.json", settings.dump());
    return folder.path / "settings.json";
}

/// Counts the posts of events on the scene's bus from now on.
class EventCount {
public:
    EventCount(const ScenarioApp& game, const std::vector<EventID>& ids) {
        for (const EventID id : ids) {
            Observer::RegisterListener(
                game.Get<ControlGame>(), id,
                Observer::MakeCallback(*counts_, "count", [counts = counts_, id] {
                    ++(*counts)[static_cast<size_t>(id)];
                }));
        }
    }
    int operator[](EventID id) const { return (*counts_)[static_cast<size_t>(id)]; }

private:
    std::shared_ptr<std::array<int, 10>> counts_ = std::make_shared<std::array<int, 10>>();
};

}  // namespace scenario
